#pragma once
// Progress, gems and first-run flags. Every setter stores the value and then calls
// OnValueChanged (DataManager points it at SaveUserData), also when the value is unchanged.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class UserData {
public:
    /// Not part of the stored record.
    std::function<void()> OnValueChanged;

    int CurrentLevel() const { return _currentLevel; }
    int CurrentChallengeLevel() const { return _currentChallengeLevel; }
    int Gem() const { return _gem; }
    int Key() const { return _key; }
    bool IsFirstOpen() const { return _isFirstOpen; }
    bool IsFirstTimePlaying() const { return _isFirstTimePlaying; }
    bool IsShowIntro() const { return _isShowIntro; }
    bool IsAcceptGDPR() const { return _isAcceptGDPR; }
    bool IsReceiveFreeSkin() const { return _isReceiveFreeSkin; }

    void SetCurrentLevel(int v) { Set(_currentLevel, v); }
    void SetCurrentChallengeLevel(int v) { Set(_currentChallengeLevel, v); }
    void SetGem(int v) { Set(_gem, v); }
    void SetKey(int v) { Set(_key, v); }
    void SetIsFirstOpen(bool v) { Set(_isFirstOpen, v); }
    void SetIsFirstTimePlaying(bool v) { Set(_isFirstTimePlaying, v); }
    void SetIsShowIntro(bool v) { Set(_isShowIntro, v); }
    void SetIsAcceptGDPR(bool v) { Set(_isAcceptGDPR, v); }
    void SetIsReceiveFreeSkin(bool v) { Set(_isReceiveFreeSkin, v); }

    /// One compact JSON object, members in declared order.
    std::string ToJsonText() const;
    /// A record from its stored text: the defaults, then every member present. Nothing when the
    /// text is not a JSON object; a member of the wrong type keeps its default and is listed in
    /// `problems`.
    static std::optional<UserData> Parse(std::string_view text, std::vector<std::string>* problems = nullptr);

private:
    /// The stored members in stored order.
    static auto Fields();

    template <class T>
    void Set(T& field, T value) {
        field = value;
        if (OnValueChanged) OnValueChanged();
    }

    int _currentLevel = 0;
    int _currentChallengeLevel = 0;
    int _gem = 0;
    int _key = 0;
    bool _isFirstOpen = true;
    bool _isFirstTimePlaying = true;
    bool _isShowIntro = false;
    bool _isAcceptGDPR = false;
    bool _isReceiveFreeSkin = false;
};
