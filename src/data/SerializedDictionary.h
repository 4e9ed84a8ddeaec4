#pragma once
// A map that an asset serializer without map support stores as two parallel lists, keyData and
// valueData. OnBeforeSerialize refills the lists from the map; OnAfterDeserialize rebuilds the map
// from the pairs up to the shorter list's length (a repeated key keeps its last value).
// Ordered by key, so a map always writes out the same way it was read.
#include <algorithm>
#include <map>
#include <vector>

template <class K, class V>
class SerializedDictionary : public std::map<K, V> {
public:
    void OnBeforeSerialize() {
        keyData.clear();
        valueData.clear();
        for (const auto& [k, v] : *this) {
            keyData.push_back(k);
            valueData.push_back(v);
        }
    }
    void OnAfterDeserialize() {
        this->clear();
        const size_t n = std::min(keyData.size(), valueData.size());
        for (size_t i = 0; i < n; ++i) this->insert_or_assign(keyData[i], valueData[i]);
    }

    const std::vector<K>& keys() const { return keyData; }
    const std::vector<V>& values() const { return valueData; }
    void SetLists(std::vector<K> keys, std::vector<V> values) {
        keyData = std::move(keys);
        valueData = std::move(values);
    }

private:
    std::vector<K> keyData;
    std::vector<V> valueData;
};
