#include "core/settings/SupportMail.h"

#include <sys/utsname.h>

#include <cctype>

#include "core/AppConstants.h"
#include "core/Localization.h"
#include "core/PlatformUtil.h"
#include "engine/Application.h"

namespace Project::App {

std::string SupportMail::Subject(const std::string& locale) {
    std::string code = locale.substr(0, 2);
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string tmpl = Localization::GetValue("email_subject", "email_subject");
    return Localization::Format(tmpl, {AppVersion::productName, Engine::Application::version(), code});
}

std::string SupportMail::LocalTimeText(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, "%x %X", &local);
    // Whole hours only: the minutes of a half-hour zone are dropped.
    const long hours = local.tm_gmtoff / 3600;
    return std::string(buffer) + " UTC+" + std::to_string(hours);
}

std::string SupportMail::Body(std::time_t now) {
    utsname info{};
    std::string model = "unknown", system = "Linux";
    if (uname(&info) == 0) {
        model = info.machine;
        system = std::string(info.sysname) + " " + info.release;
    }
    const std::string language = Localization::Instance()->LocaleToLanguage(Engine::Application::systemLanguage());
    const std::string tmpl = Localization::GetValue("email_template", "");
    return Localization::Format(tmpl, {model, system, language, LocalTimeText(now)});
}

void SupportMail::Open() {
    const std::string subject = Subject(Localization::Instance()->Locale());
    PlatformUtil::ETShowMailComposer(Service::feedbackMailAddress(), subject, Body(std::time(nullptr)));
}

}  // namespace Project::App
