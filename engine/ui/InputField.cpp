/*
 * Holds the field's string and caret, and edits them from the keyboard state in Update while the
 * field has focus. An edit decodes the UTF-8 text into code points, changes that list at the caret
 * and encodes it back, so the caret counts code points and not bytes. Refresh copies the result
 * into the text component, and DrawUI reads the caret's place back from that component's layout.
 * Clicks, selection, Enter and disabling change focus through ActivateInputField and
 * DeactivateInputField.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

// Applied to typed characters only; SetText limits the length but does not filter. The position
// matters for the minus sign alone, which the number types take just at index 0.
bool InputField::Accepts(uint32_t c, size_t pos) const {
    if (c < 32 && !(c == '\n' && lineType == LineType::MultiLineNewline)) return false;
    switch (contentType) {
        case ContentType::IntegerNumber: return (c >= '0' && c <= '9') || (c == '-' && pos == 0);
        case ContentType::DecimalNumber: return (c >= '0' && c <= '9') || c == '.' || (c == '-' && pos == 0);
        case ContentType::Alphanumeric: return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        default: return true;
    }
}

void InputField::SetText(const std::string& t, bool notify) {
    auto cps = DecodeUtf8(t);
    // The cut is made on code points, so it can't split a multi-byte character.
    if (characterLimit > 0 && static_cast<int>(cps.size()) > characterLimit) cps.resize(characterLimit);
    std::string nt = EncodeUtf8(cps);
    // Compared after the cut: with a limit of 3, setting "abcd" over "abc" changes nothing and
    // raises no event.
    if (nt == text_) return;
    text_ = nt;
    caret_ = std::min(caret_, static_cast<int>(cps.size()));
    Refresh();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::set_caretPosition(int p) {
    caret_ = Mathf::Clamp(p, 0, static_cast<int>(DecodeUtf8(text_).size()));
}

void InputField::Refresh() {
    if (auto* t = textComponent.get()) t->text = text_;
    if (auto* p = placeholder.get()) p->set_enabled(text_.empty());
}

void InputField::ActivateInputField() {
    // A repeated call while focused must not move the caret to the end, since a click and a
    // selection can both land here.
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    blink_ = 0;
    caret_ = static_cast<int>(DecodeUtf8(text_).size());
}

void InputField::DeactivateInputField() {
    // Enter, deselection and disabling can follow one another; this guard lets onEndEdit fire once
    // per focus. The flag is cleared before the event, so a handler that deactivates again returns
    // here.
    if (!focused_) return;
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    ActivateInputField();
}

void InputField::Update() {
    // Runs even without focus, so text_ overwrites anything written straight into the text
    // component.
    Refresh();
    if (!focused_) return;
    blink_ += Time::unscaledDeltaTime();
    auto cps = DecodeUtf8(text_);
    bool changed = false;
    caret_ = Mathf::Clamp(caret_, 0, static_cast<int>(cps.size()));
    if (Input::GetKeyDown(KeyCode::Backspace) && caret_ > 0) {
        // The caret stands between characters: in "abc" with caret 2, Backspace removes 'b' and
        // leaves caret 1.
        cps.erase(cps.begin() + (caret_ - 1));
        --caret_;
        changed = true;
    }
    if (Input::GetKeyDown(KeyCode::Delete) && caret_ < static_cast<int>(cps.size())) {
        cps.erase(cps.begin() + caret_);
        changed = true;
    }
    if (Input::GetKeyDown(KeyCode::LeftArrow)) caret_ = std::max(0, caret_ - 1);
    if (Input::GetKeyDown(KeyCode::RightArrow)) caret_ = std::min(static_cast<int>(cps.size()), caret_ + 1);
    if (Input::GetKeyDown(KeyCode::Home)) caret_ = 0;
    if (Input::GetKeyDown(KeyCode::End)) caret_ = static_cast<int>(cps.size());
    for (uint32_t c : DecodeUtf8(Input::inputString())) {
        // Tested per character, so several arriving in one frame stop exactly at the limit.
        if (characterLimit > 0 && static_cast<int>(cps.size()) >= characterLimit) break;
        if (!Accepts(c, caret_)) continue;
        cps.insert(cps.begin() + caret_, c);
        ++caret_;
        changed = true;
    }
    // Several edits in one frame give one event, raised after the component shows the new text.
    if (changed) {
        text_ = EncodeUtf8(cps);
        blink_ = 0;
        Refresh();
        onValueChanged.Invoke(text_);
    }
    bool enter = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter);
    if (enter && lineType == LineType::SingleLine) {
        // onSubmit comes before onEndEdit. Focus is already dropped when the selection is cleared,
        // so an OnDeselect arriving then does nothing.
        onSubmit.Invoke(text_);
        DeactivateInputField();
        if (auto* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
            es->SetSelectedGameObject(nullptr);
    } else if (enter) {
        cps.insert(cps.begin() + caret_, '\n');
        ++caret_;
        text_ = EncodeUtf8(cps);
        Refresh();
        onValueChanged.Invoke(text_);
    }
}

void InputField::DrawUI(const UIDrawContext& ctx) {
    // The caret blinks twice a second while focused, drawn over the text.
    if (!focused_ || std::fmod(blink_, 1.0f) >= 0.5f) return;
    Text* t = textComponent.get();
    if (!t || !t->gameObject()) return;
    RectTransform* trt = t->rectTransform();
    Rect tr = trt->rect();
    Matrix4x4 textWorld = trt->localToWorldMatrix();
    Matrix4x4 selfWorldInv = GetComponent<RectTransform>()->localToWorldMatrix().Inverse();
    // Text-space to this element's space, then to pixels.
    Matrix4x4 toPixels = ctx.toPixels * selfWorldInv * textWorld;
    // The rectangle's y runs up and the pixels' y runs down, so the text's top-left corner is at y
    // + height.
    Vector3 tl = toPixels.MultiplyPoint3x4({tr.x, tr.y + tr.height, 0});
    TextLayout layout = t->LayoutAt(ctx.pixelScale, {tr.width * ctx.pixelScale, tr.height * ctx.pixelScale});
    Font* f = t->resolvedFont();
    if (!f) return;
    int size = std::max(1, static_cast<int>(std::lround(t->fontSize * ctx.pixelScale)));
    // A caret index with no stop in the layout falls back to the text's top-left corner.
    Vector2 stop = caret_ < static_cast<int>(layout.caretStops.size()) ? layout.caretStops[caret_] : Vector2{};
    float h = f->LineHeight(size);
    Vector2 origin{tl.x + stop.x, tl.y + stop.y};
    ctx.batch->Fill(origin, {std::max(1.0f, ctx.pixelScale), 0}, {0, h}, caretColor, ctx.clip);
}

}  // namespace Engine
