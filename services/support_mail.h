// The support mail in the player's language (25) as a well-formed mailto:
// link, and the social links of the settings screens. No address or id
// reaches the log.
#pragma once

#include <string>

#include "services/online_parts.h"
#include "shell/online_api.h"

namespace vella {

class SupportMail : public OnlinePart, public SupportLinks {
public:
    using OnlinePart::OnlinePart;

    // "coremob": the mail's texts.
    void arrived(int frame) override;

    void ContactDetails() override;
    std::string supportMail(bool withCopies) const override;
    void EmailQel() override;
    void FbQel() override;
    void InstaQel() override;
    void TweetQel() override;
    void WatsappQel() override;
    void EmailQel1c() override;
    void FbQel1c() override;
    void InstaQel1c() override;
    void TweetQel1c() override;
    void WatsappQel1c() override;

    std::string MyOS, MyManufacturer, MyModel, MyMess, GameName, subj, MySpecs;

private:
    void open(const std::string& url, bool clickSound);
};

}  // namespace vella
