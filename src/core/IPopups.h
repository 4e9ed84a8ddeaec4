#pragma once
// What a folder below the screens may ask of the popups: show or hide one by kind, or show a
// short message. The popup controller implements it; the main controller hands it out. A kind
// whose popup is missing is a no-op.
#include <string>

enum class PopupKind {
    Setting,
    Rate,
    GDPR,
    UpdateNewVersion,
    NoInternet,
    Loading,
    Alert,
    Debug,
    Complete,
    Shop,
    Pause,
    ChallengeMode,
};

class IPopups {
public:
    virtual ~IPopups() = default;

    virtual void Show(PopupKind kind) = 0;
    virtual void Hide(PopupKind kind) = 0;
    virtual bool IsShowing(PopupKind kind) const = 0;
    /// The alert popup with that message.
    virtual void ShowAlert(const std::string& message) = 0;
};
