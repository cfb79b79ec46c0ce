#include "services/support_mail.h"

#include <iterator>

#include "platform/net/links.h"
#include "shell/save_record.h"
#include "shell/shell_api.h"
#include "shell/shell_frames.h"

namespace vella {

namespace {
// The support mail's words, by language label.
struct MailWords {
    const char* language;
    const char* hello;
    const char* issue;
    const char* level;
    const char* comment;
    const char* support;
};
constexpr MailWords kMailWords[] = {
    {"english", "Hello", "Describe the issue:", "Level:", "Comment:", "Support"},
    {"arabic", "مرحبا", "صف المشكلة:", "المستوى:", "تعليق:", "الدعم"},
    {"french", "Bonjour", "Décrivez le problème :", "Niveau :", "Commentaire :", "Assistance"},
    {"german", "Hallo", "Beschreiben Sie das Problem:", "Level:", "Kommentar:", "Support"},
    {"greek", "Γεια σας", "Περιγράψτε το πρόβλημα:", "Επίπεδο:", "Σχόλιο:", "Υποστήριξη"},
    {"italian", "Ciao", "Descrivi il problema:", "Livello:", "Commento:", "Assistenza"},
    {"polish", "Witaj", "Opisz problem:", "Poziom:", "Komentarz:", "Pomoc"},
    {"portuguese", "Olá", "Descreva o problema:", "Nível:", "Comentário:", "Suporte"},
    {"russian", "Здравствуйте", "Опишите проблему:", "Уровень:", "Комментарий:", "Поддержка"},
    {"turkish", "Merhaba", "Sorunu açıklayın:", "Seviye:", "Yorum:", "Destek"},
    {"chineses", "你好", "请描述问题：", "关卡：", "备注：", "支持"},
    {"chineseT", "你好", "請描述問題：", "關卡：", "備註：", "支援"},
    {"danish", "Hej", "Beskriv problemet:", "Bane:", "Kommentar:", "Support"},
    {"japanese", "こんにちは", "問題の内容：", "レベル：", "コメント：", "サポート"},
    {"korean", "안녕하세요", "문제를 설명해 주세요:", "레벨:", "의견:", "지원"},
    {"malay", "Helo", "Terangkan masalah:", "Tahap:", "Komen:", "Sokongan"},
    {"spanish", "Hola", "Describe el problema:", "Nivel:", "Comentario:", "Soporte"},
    {"swedish", "Hej", "Beskriv problemet:", "Nivå:", "Kommentar:", "Support"},
    {"vietnamese", "Xin chào", "Mô tả sự cố:", "Màn chơi:", "Nhận xét:", "Hỗ trợ"},
    {"dutch", "Hallo", "Beschrijf het probleem:", "Level:", "Opmerking:", "Ondersteuning"},
    {"czech", "Dobrý den", "Popište problém:", "Úroveň:", "Komentář:", "Podpora"},
    {"Hindi", "नमस्ते", "समस्या बताएँ:", "स्तर:", "टिप्पणी:", "सहायता"},
    {"indonesia", "Halo", "Jelaskan masalahnya:", "Level:", "Komentar:", "Dukungan"},
    {"thai", "สวัสดี", "อธิบายปัญหา:", "ด่าน:", "ความคิดเห็น:", "ฝ่ายสนับสนุน"},
    {"hungarian", "Helló", "Írja le a problémát:", "Szint:", "Megjegyzés:", "Támogatás"},
};
static_assert(std::size(kMailWords) == 25);

const MailWords& mailWordsFor(const std::string& language) {
    for (const auto& w : kMailWords)
        if (language == w.language) return w;
    return kMailWords[0];
}
}  // namespace

void SupportMail::arrived(int frame) {
    if (frame != kCoremob) return;
    MyOS = MyManufacturer = MyModel = MyMess = GameName = subj = MySpecs = "";
    ContactDetails();
}

void SupportMail::ContactDetails() {
    const MailWords& w = mailWordsFor(core().record().Language);
    GameName = "Vellamora";
    MyMess = std::string(w.hello) + ", " + GameName + " " + core().context().descriptor.version + "\n" + w.issue + "\n" +
             w.level + "\n" + w.comment;
    subj = GameName + " - " + w.support;
    MySpecs = MyOS + "\n" + MyManufacturer + "\n" + MyModel + "\n" + MyMess;
}

std::string SupportMail::supportMail(bool withCopies) const {
    const Settings& st = core().context().settings;
    return mailLink(st.supportAddress, withCopies ? st.copyAddresses : std::vector<std::string>{}, subj, MySpecs);
}

void SupportMail::open(const std::string& url, bool clickSound) {
    if (clickSound) core().api().btnSoundFun();
    const ShellContext& ctx = core().context();
    if (ctx.links && !url.empty()) ctx.links->open(url);
}

void SupportMail::EmailQel() { open(supportMail(true), true); }
void SupportMail::FbQel() { open(core().context().settings.socialPage, true); }
void SupportMail::InstaQel() { open(core().context().settings.photoPage, true); }
void SupportMail::TweetQel() { open(core().context().settings.shortMessagePage, true); }
void SupportMail::WatsappQel() { open(core().context().settings.messagingLink, true); }
void SupportMail::EmailQel1c() { open(supportMail(false), false); }
void SupportMail::FbQel1c() { open(core().context().settings.socialPage, false); }
void SupportMail::InstaQel1c() { open(core().context().settings.photoPage, false); }
void SupportMail::TweetQel1c() { open(core().context().settings.shortMessagePage, false); }
void SupportMail::WatsappQel1c() { open(core().context().settings.messagingLink, false); }

}  // namespace vella
