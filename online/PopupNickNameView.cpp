/*
 * Asks the player for a nickname, judges it while it is typed and stores it through the web
 * request object. Show sets one callback and opens the popup; each change of the input runs
 * OnInputChange, which updates the marks. OnBtnOk then chains two requests, one for a session id
 * and the nickname call that needs it, with sending_ blocking a second press meanwhile. A stored
 * name and a closed popup both end in Answer, which hands out the callback once.
 */
#include "online/PopupNickNameView.h"

#include "backend/LumoraWebRequest.h"
#include "core/AppData.h"
#include "core/Localization.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupDefaultView.h"
#include "core/popups/PopupManager.h"
#include "core/popups/RequestPopups.h"
#include "core/popups/PopupTemplateParts.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "world/RoomView.h"
#include "world/WorldText.h"

namespace Project::App {

namespace {
// The key doubles as the fallback text, so a missing translation shows the key itself. Without a
// manager or a registered popup the message is dropped, which lets late replies call this.
void ShowMessage(const char* titleKey, const char* descKey) {
    auto* manager = PopupManager::Existing();
    if (!manager) return;
    if (auto* popup = manager->GetRegisteredPopup<PopupDefaultView>())
        popup->Show(Localization::GetValue(titleKey, titleKey), Localization::GetValue(descKey, descKey), false, nullptr);
}
}  // namespace

void PopupNickNameView::Show(const std::string& curNick, bool isBtnNoActive, std::function<void(bool)> callback) {
    // Filling the input this way skips onValueChanged, so OnInputChange is called by hand at the
    // end; without that call the marks would still show the previous name's verdict.
    if (NickInput) NickInput->SetTextWithoutNotify(curNick);
    if (btnNo) btnNo->gameObject()->SetActive(isBtnNoActive);
    callback_ = std::move(callback);
    sending_ = false;
    gameObject()->SetActive(true);
    OnInputChange();
}

// Matches substrings: with "dog" on the list, "HotDog12" is lowered to "hotdog12" and refused.
// Only the name is lowered, so a list entry with capitals would never match.
bool PopupNickNameView::HasForbiddenWords(const std::string& name) const {
    const std::string lower = WorldText::Lower(name);
    // Searching for an empty word succeeds at position 0, which would forbid every name, so empty
    // entries are skipped.
    for (auto& word : ForbiddenWords)
        if (!word.empty() && lower.find(word) != std::string::npos) return true;
    return false;
}

void PopupNickNameView::SetAllowChange(bool state) {
    if (auto* yes = vldMainYes.get()) yes->SetActive(state);
    if (auto* no = vldMainNo.get()) no->SetActive(!state);
}

void PopupNickNameView::OnInputChange() {
    const std::string text = NickInput ? NickInput->text() : "";
    // With a minimum of 5, "Luna" gets the cross below the input and also the one beside it, while
    // "Lunar" passes both unless a listed word occurs in it.
    const bool longEnough = static_cast<int>(WorldText::Length(text)) >= MinNickLength;
    if (auto* yes = vldCountYes.get()) yes->SetActive(longEnough);
    if (auto* no = vldCountNo.get()) no->SetActive(!longEnough);
    SetAllowChange(longEnough && !HasForbiddenWords(text));
}

// The callback is taken out and cleared before it runs: a second Answer then finds nothing to
// call, and a callback that opens the popup again through Show keeps the new one it sets.
void PopupNickNameView::Answer(bool stored) {
    auto cb = std::move(callback_);
    callback_ = nullptr;
    if (cb) cb(stored);
}

void PopupNickNameView::OnBtnOk() {
    if (sending_) return;
    const std::string nick = NickInput ? NickInput->text() : "";
    // Blanks and forbidden words are never sent; the indicators already say why.
    if (HasForbiddenWords(nick) || nick == " " || nick == "  " || nick == "   ") return;
    if (nick.empty()) {
        ShowMessage("title_error_set_empty_nickname", "desc_error_set_empty_nickname");
        return;
    }
    sending_ = true;
    RequestPopups::ShowPending();
    // The replies can arrive after the popup is destroyed, so the lambdas hold references that
    // they test before use instead of a plain this.
    Engine::Ref<PopupNickNameView> self(this);
    // Shared by both requests. It does not call Answer: the popup stays open with its callback
    // still pending, so the player can press OK again or close.
    auto failed = [self](const std::string& error) {
        Engine::Log::Info("error = " + error);
        if (auto* s = self.get()) s->sending_ = false;
        RequestPopups::HidePending();
        ShowMessage("title_error_set_usernickname", "desc_error_set_usernickname");
    };
    auto* web = Utils::LumoraWebRequest::Instance();
    Engine::Ref<Utils::LumoraWebRequest> webRef(web);
    web->GetSessionId(
        [self, webRef, nick, failed](Utils::SessionIdItem session) {
            auto* w = webRef.get();
            if (!w || !self) {
                RequestPopups::HidePending();
                return;
            }
            w->SetUserNickName(
                session.sessionId, nick,
                [self](Utils::NickNameItem item) {
                    // The name comes from the reply, not from the input, and is recorded before
                    // the popup is tested, so it is kept even when the popup is gone.
                    AppData::Instance()->PlayerNickName = item.nickname;
                    RequestPopups::HidePending();
                    auto* s = self.get();
                    if (!s) return;
                    s->sending_ = false;
                    s->Answer(true);
                    s->gameObject()->SetActive(false);
                    ShowMessage("title_success_set_usernickname", "desc_success_set_usernickname");
                },
                failed);
        },
        failed);
}

void PopupNickNameView::Close() {
    // Hidden first, so a callback that calls Show again leaves the popup open.
    gameObject()->SetActive(false);
    Answer(false);
}

void PopupNickNameView::BuildTemplate(Engine::GameObject& root) {
    PopupParts::MakeDimmedRoot(root);
    Engine::GameObject* panel = PopupParts::MakePanel(&root, {640, 420}, Engine::Color(1.0f, 0.93f, 0.98f, 1.0f));
    auto* view = root.AddComponent<PopupNickNameView>();
    MenuUi::LocalizedLabel("Title", panel, {0, 140}, {580, 60}, "title_set_nick", 36);

    Engine::GameObject* field = Engine::GameObject::Create("NickInput", panel);
    auto* rt = Engine::EnsureRectTransform(field);
    rt->anchoredPosition = {0, 30};
    rt->sizeDelta = {480, 70};
    auto* fieldImage = field->AddComponent<Engine::Image>();
    fieldImage->color = Engine::Color::White();
    MenuUi::ApplySkin(fieldImage, "Card");
    Engine::Text* text = PopupParts::MakeText("Text", field, {0, 0}, {460, 60}, "", 30);
    auto* input = field->AddComponent<Engine::InputField>();
    input->textComponent = text;
    input->characterLimit = 20;
    view->NickInput = input;
    view->ForbiddenWords = RoomView::DefaultChatForbiddenWords();
    Engine::Ref<PopupNickNameView> live(view);
    input->onValueChanged.Add([live](std::string) {
        if (auto* v = live.get()) v->OnInputChange();
    });
    // Right of the input: a green tick when the name will do, a red cross when not;
    // below it: whether it is long enough.
    auto mark = [&](const char* name, Engine::GameObject* parent, Engine::Vector2 pos, float size, bool yes) {
        // The inner parts scale with the mark: size 50 gives a tick of 35 and a cross in font size
        // 30, size 30 gives 21 and 18.
        Engine::Image* image = MenuUi::Box(name, parent, pos, {size, size},
                                           yes ? Engine::Color(0.3f, 0.75f, 0.45f, 1) : Engine::Color(0.8f, 0.22f, 0.32f, 1));
        image->sprite = MenuUi::SkinSprite("Slider Handle");
        image->raycastTarget = false;
        if (yes) {
            Engine::Image* tick = MenuUi::Box("Tick", image->gameObject(), {0, 0}, {size * 0.7f, size * 0.7f}, Engine::Color::White());
            MenuUi::ShowIcon(tick, "Check");
            tick->raycastTarget = false;
        } else {
            MenuUi::Label("Cross", image->gameObject(), {0, 0}, {size, size}, "x", static_cast<int>(size * 0.6f),
                          Engine::Color::White())->alignment = Engine::TextAnchor::MiddleCenter;
        }
        return image->gameObject();
    };
    view->vldMainYes = mark("vldMainYes", panel, {275, 30}, 50, true);
    view->vldMainNo = mark("vldMainNo", panel, {275, 30}, 50, false);
    Engine::GameObject* count = Engine::GameObject::Create("Count", panel);
    Engine::EnsureRectTransform(count)->anchoredPosition = {0, -35};
    view->vldCountYes = mark("vldCountYes", count, {-200, 0}, 30, true);
    view->vldCountNo = mark("vldCountNo", count, {-200, 0}, 30, false);
    MenuUi::LocalizedLabel("CountHint", count, {20, 0}, {380, 36}, "nick_length_hint", 22, MenuUi::kSkinInk);

    Engine::Button* ok =
        PopupParts::MakeButton("BtnOk", panel, {-130, -120}, {220, 80}, Engine::Color(0.3f, 0.72f, 0.4f, 1.0f), "OK");
    Engine::Button* no =
        PopupParts::MakeButton("BtnNo", panel, {130, -120}, {220, 80}, Engine::Color(0.85f, 0.35f, 0.4f, 1.0f), "No");
    Engine::Button* close =
        PopupParts::MakeButton("BtnClose", panel, {280, 170}, {60, 60}, Engine::Color(0.6f, 0.4f, 0.7f, 1.0f), "X");
    view->btnNo = no;
    Engine::Ref<PopupNickNameView> self(view);
    ok->onClick.Add([self] {
        if (auto* v = self.get()) v->OnBtnOk();
    });
    no->onClick.Add([self] {
        if (auto* v = self.get()) v->Close();
    });
    close->onClick.Add([self] {
        if (auto* v = self.get()) v->Close();
    });
    root.SetActive(false);
}

}  // namespace Project::App
