#pragma once
// A one-line text input. A click focuses it; typed text goes in while focused (backspace
// removes a character, return ends the edit); a tap elsewhere ends the edit too.
#include <string>

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;  // 0: none
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(const std::string& t);
    bool isFocused() const;
    void ActivateInputField();
    void DeactivateInputField();
    /// The field being edited, or null.
    static InputField* focused();

    void OnPointerClick(const PointerEventData& e) override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    std::string text_;
};

}  // namespace engine::ui
