/*
 * Decides whether a file is signed by the expected publisher, in two steps: Windows first judges
 * the signature and its chain, then the signer's subject is compared with the publisher. The
 * second step reads the state that the first keeps open, so that state is closed only after the
 * comparison. A refusal carries a French reason.
 */
#include "core/platform/authenticode_win.h"

#include "core/platform/certificate_subject.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <vector>

namespace orvo {

namespace {

// The full subject of the certificate that signed the file ("CN=..., O=...,
// C=..."), from the state WinVerifyTrust kept; empty when it cannot be read.
std::wstring signerSubject(HANDLE stateData)
{
    CRYPT_PROVIDER_DATA *provider = WTHelperProvDataFromStateData(stateData);
    if (!provider)
        return {};
    // Index 0 without the counter-signer flag is the file's first signer, and element 0 of its
    // chain is the signing certificate itself.
    CRYPT_PROVIDER_SGNR *signer = WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0);
    if (!signer || signer->csCertChain == 0 || !signer->pasCertChain ||
        !signer->pasCertChain[0].pCert)
        return {};
    PCERT_NAME_BLOB subject = &signer->pasCertChain[0].pCert->pCertInfo->Subject;
    const DWORD format = CERT_X500_NAME_STR;
    // The first call only measures. The length includes the closing null, so 1 means an empty
    // subject.
    const DWORD length = CertNameToStrW(X509_ASN_ENCODING, subject, format, nullptr, 0);
    if (length <= 1)
        return {};
    std::vector<wchar_t> text(length);
    CertNameToStrW(X509_ASN_ENCODING, subject, format, text.data(), length);
    return std::wstring(text.data());
}

// Statuses not listed, such as a digest that no longer matches the file, get the general "invalid"
// text. Nothing here deletes the file, so the texts hold only if the caller does.
std::wstring reasonFor(LONG status)
{
    switch (status) {
    case TRUST_E_NOSIGNATURE:
    case TRUST_E_SUBJECT_FORM_UNKNOWN:
    case TRUST_E_PROVIDER_UNKNOWN:
        return L"Le fichier téléchargé n'est pas signé : il a été supprimé.";
    case TRUST_E_EXPLICIT_DISTRUST:
    case TRUST_E_SUBJECT_NOT_TRUSTED:
    case CERT_E_UNTRUSTEDROOT:
    case CERT_E_CHAINING:
    case CERT_E_REVOKED:
    case CERT_E_EXPIRED:
        return L"La signature du fichier téléchargé n'est pas reconnue : il a été supprimé.";
    default:
        return L"La signature du fichier téléchargé est invalide : il a été supprimé.";
    }
}

} // namespace

AuthenticodeVerdict verifyAuthenticode(const std::wstring &path, const std::wstring &publisher)
{
    WINTRUST_FILE_INFO file = {};
    file.cbStruct = sizeof(file);
    file.pcwszFilePath = path.c_str();

    WINTRUST_DATA data = {};
    data.cbStruct = sizeof(data);
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file;
    // Keeps the verification state in hWVTStateData, which signerSubject() needs.
    data.dwStateAction = WTD_STATEACTION_VERIFY;

    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);

    AuthenticodeVerdict verdict;
    if (status != ERROR_SUCCESS) {
        // An unreadable subject comes back empty, which isPublisherSubject() refuses.
        verdict.reason = reasonFor(status);
    } else if (!isPublisherSubject(signerSubject(data.hWVTStateData), publisher)) {
        // A valid signature of someone else is not ours.
        verdict.reason = L"Le fichier téléchargé n'est pas signé par l'éditeur d'Orvo : il a été "
                         L"supprimé.";
    } else {
        verdict.trusted = true;
    }

    // Releases the state kept by the first call, and is needed whether the check passed or failed.
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    return verdict;
}

} // namespace orvo
