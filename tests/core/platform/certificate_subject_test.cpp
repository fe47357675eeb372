/*
 * Checks when a certificate subject counts as the publisher's: it must hold the same attributes
 * and values as the expected subject, with none missing or added. Order, separator style and
 * optional quotes do not matter.
 */
#include "core/platform/certificate_subject.h"

#include <gtest/gtest.h>

#include <cwchar>

using namespace orvo;

namespace {

TEST(CertificateSubject, OnlyTheWholeSubjectOfThePublisherPasses)
{
    const std::wstring expected = L"CN=Orvo, O=Orvo SAS, C=FR";
    // Attribute names ignore case but values do not: "cn=Orvo" passes and "CN=orvo" fails.
    const struct {
        const wchar_t *subject;
        bool passes;
    } cases[] = {
        {L"CN=Orvo, O=Orvo SAS, C=FR", true},
        {L"C=FR; O=Orvo SAS; CN=Orvo", true},
        {L"cn=Orvo,o=Orvo SAS,c=FR", true},
        {L"CN=\"Orvo\", O=\"Orvo SAS\", C=FR", true},
        // The display name alone, or someone else's organisation, is not ours.
        {L"CN=Orvo", false},
        {L"CN=Orvo, O=Someone Else, C=FR", false},
        {L"CN=Orvo, O=Orvo SAS, C=FR, OU=Extra", false},
        {L"CN=orvo, O=Orvo SAS, C=FR", false},
        {L"", false},
        {L"garbage", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isPublisherSubject(c.subject, expected), c.passes)
            << std::string(c.subject, c.subject + std::wcslen(c.subject));
}

TEST(CertificateSubject, AQuotedValueMayHoldCommas)
{
    EXPECT_TRUE(isPublisherSubject(L"CN=Orvo, O=\"Orvo, Inc.\"", L"O=\"Orvo, Inc.\", CN=Orvo"));
    // Without quotes the comma ends the value, which leaves "Orvo" as the organisation and "Inc."
    // as a piece with no attribute name.
    EXPECT_FALSE(isPublisherSubject(L"CN=Orvo, O=Orvo, Inc.", L"O=\"Orvo, Inc.\", CN=Orvo"));
}

TEST(CertificateSubject, ASettingWithoutNameAndOrganisationTrustsNothing)
{
    // Each setting is compared with itself, so a refusal can't come from a difference, but from a
    // missing or empty CN or O.
    for (const wchar_t *setting : {L"Orvo", L"CN=Orvo", L"O=Orvo", L"CN=Orvo, O=", L""})
        EXPECT_FALSE(isPublisherSubject(setting, setting))
            << std::string(setting, setting + std::wcslen(setting));
}

} // namespace
