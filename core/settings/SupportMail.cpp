/*
 * Composes the support mail and hands it to the platform's mail composer. Open builds a subject
 * from product name, version and language code, and a body from system facts and the local time.
 * Both go through localized templates filled from an argument list, so changing the order of the
 * arguments means changing the templates of every language too. If no composer opens, the player
 * is shown the address in a popup where one is available.
 */
#include "core/settings/SupportMail.h"

#include <sys/utsname.h>

#include <cctype>

#include "core/AppConstants.h"
#include "core/Localization.h"
#include "core/PlatformUtil.h"
#include "core/popups/PopupDefaultView.h"
#include "core/popups/PopupManager.h"
#include "engine/Application.h"
#include "engine/Log.h"

namespace Project::App {

std::string SupportMail::Subject(const std::string& locale) {
    // Keeps the first two characters: "en-US" becomes "EN". A shorter or empty locale is used as
    // it is.
    std::string code = locale.substr(0, 2);
    // toupper is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char first.
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string tmpl = Localization::GetValue("email_subject", "email_subject");
    return Localization::Format(tmpl, {AppVersion::productName, Engine::Application::version(), code});
}

std::string SupportMail::LocalTimeText(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[64];
    // Date and time follow the process's C locale, not the language chosen in the app.
    std::strftime(buffer, sizeof buffer, "%x %X", &local);
    // Whole hours only: the minutes of a half-hour zone are dropped.
    const long hours = local.tm_gmtoff / 3600;
    // An offset of 7200 seconds gives "UTC+2", and 19800 (five and a half hours) gives "UTC+5".
    return std::string(buffer) + " UTC+" + std::to_string(hours);
}

std::string SupportMail::Body(std::time_t now) {
    utsname info{};
    // These defaults remain if uname fails, so the template still receives all four values.
    std::string model = "unknown", system = "Linux";
    if (uname(&info) == 0) {
        // This is the hardware type, such as "x86_64", not a product name.
        model = info.machine;
        system = std::string(info.sysname) + " " + info.release;
    }
    const std::string language = LanguageName(Engine::Application::systemLanguage());
    const std::string tmpl = Localization::GetValue("email_template", "");
    return Localization::Format(tmpl, {model, system, language, LocalTimeText(now)});
}

// Matches on the lowercased two-letter prefix, so "pt-BR" is looked up as "pt" and gives
// "Portuguese". A code that is not in the table comes back unchanged, with its region and case.
std::string SupportMail::LanguageName(const std::string& code) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"ar", "Arabic"},  {"bg", "Bulgarian"}, {"cs", "Czech"},      {"da", "Danish"},     {"de", "German"},
        {"el", "Greek"},   {"en", "English"},   {"es", "Spanish"},    {"et", "Estonian"},   {"fi", "Finnish"},
        {"fr", "French"},  {"he", "Hebrew"},    {"hi", "Hindi"},      {"hr", "Croatian"},   {"hu", "Hungarian"},
        {"id", "Indonesian"}, {"it", "Italian"}, {"ja", "Japanese"},  {"kk", "Kazakh"},     {"ko", "Korean"},
        {"lt", "Lithuanian"}, {"lv", "Latvian"}, {"nb", "Norwegian"}, {"nl", "Dutch"},      {"no", "Norwegian"},
        {"pl", "Polish"},  {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},    {"sk", "Slovak"},
        {"sl", "Slovenian"}, {"sr", "Serbian"}, {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},
        {"uk", "Ukrainian"}, {"vi", "Vietnamese"}, {"zh", "Chinese"}};
    std::string key = code.substr(0, 2);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [c, name] : kNames)
        if (key == c) return name;
    return code;
}

// Returns true only when the composer reports success; showing the fallback popup still counts as
// false.
bool SupportMail::Open() {
    const std::string subject = Subject(Localization::Instance()->Locale());
    const std::string address = Service::feedbackMailAddress();
    if (PlatformUtil::ETShowMailComposer(address, subject, Body(std::time(nullptr)))) return true;
    Engine::Log::Warning("SupportMail: no mail program opened the support mail");
    // Without a manager or a registered popup the log line above is the only trace. Otherwise the
    // text includes the address, so the player can write from elsewhere.
    if (auto* manager = PopupManager::Existing())
        if (auto* popup = manager->GetRegisteredPopup<PopupDefaultView>())
            popup->Show(Localization::GetValue("menu_support", "menu_support"),
                        Localization::Format(Localization::GetValue("menu_no_mail", "menu_no_mail"), {address}), false,
                        nullptr);
    return false;
}

}  // namespace Project::App
