#include <cstdio>

int main() {
    std::puts("roost");
    return 0;
}
