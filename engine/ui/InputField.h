/*
 * Declares a selectable field that keeps its own string and shows it through a separate Text
 * component, drawing only the caret itself. Selecting or clicking it starts editing, while
 * deselecting or disabling it ends editing. Both text setters share SetText and differ only in
 * whether onValueChanged is raised.
 */
#pragma once
// A one-line (or multi-line) text entry with a caret, fed by keyboard text.
#include <string>

#include "engine/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class InputField : public Selectable, public IUIDrawable, public IPointerClickHandler, public ISelectHandler, public IDeselectHandler {
public:
    // Standard, Name and EmailAddress share one rule when typing: any code point from 32 up is
    // accepted.
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress };
    enum class LineType { SingleLine, MultiLineNewline };

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;  // shown while the text is empty
    int characterLimit = 0;    // 0: no limit
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    Color caretColor{0.2f, 0.2f, 0.2f, 1};
    Event<std::string> onValueChanged;
    // Raised whenever focus ends, whether or not the text changed.
    Event<std::string> onEndEdit;
    Event<std::string> onSubmit;

    const std::string& text() const { return text_; }
    void set_text(const std::string& t) { SetText(t, true); }
    void SetTextWithoutNotify(const std::string& t) { SetText(t, false); }
    bool isFocused() const { return focused_; }
    int caretPosition() const { return caret_; }  // in characters
    void set_caretPosition(int p);

    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override { ActivateInputField(); }
    void OnDeselect() override { DeactivateInputField(); }
    void DrawUI(const UIDrawContext& ctx) override;

protected:
    void Update() override;
    void OnDisable() override { DeactivateInputField(); }

private:
    void SetText(const std::string& t, bool notify);
    bool Accepts(uint32_t c, size_t position) const;
    void Refresh();
    std::string text_;
    // A code point index from 0 to the text's length; typing inserts in front of the character at
    // that index.
    int caret_ = 0;
    bool focused_ = false;
    // Seconds since focus or the last typed edit, in unscaled time.
    float blink_ = 0;
};

}  // namespace Engine
