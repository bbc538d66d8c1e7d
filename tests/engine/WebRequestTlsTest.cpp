// HTTPS keeps its certificate checks: a loopback server with a self-signed
// certificate is refused.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include <httplib.h>

#include "engine/MainThread.h"
#include "engine/web/WebRequest.h"
#include "support/Loopback.h"

using namespace Engine;

namespace {

// Writes a throw-away self-signed certificate for 127.0.0.1 and its key.
bool WriteSelfSigned(const std::string& certPath, const std::string& keyPath) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    if (!key || !cert) return false;
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // The validity window runs from a minute ago to an hour ahead, so the certificate is in date
    // and its dates cannot be the reason for the refusal.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name and the certificate is signed with its own key, so no
    // chain leads from it to an authority the client knows.
    X509_set_issuer_name(cert, name);
    bool ok = X509_sign(cert, key, EVP_sha256()) > 0;
    FILE* c = std::fopen(certPath.c_str(), "wb");
    FILE* k = std::fopen(keyPath.c_str(), "wb");
    // The && chain writes nothing unless signing worked and both files opened. The null cipher
    // leaves the key unencrypted, so the server can load it without a passphrase.
    ok = ok && c && k && PEM_write_X509(c, cert) && PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
    if (c) std::fclose(c);
    if (k) std::fclose(k);
    X509_free(cert);
    EVP_PKEY_free(key);
    return ok;
}

TEST(WebRequestTlsTest, UntrustedCertificateIsRefused) {
    MainThread::MarkCurrentAsMain();
    WebRequest::SetTransport(nullptr);
    auto dir = std::filesystem::temp_directory_path() / ("lumora-tls-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
    ASSERT_TRUE(WriteSelfSigned(cert, key));

    httplib::SSLServer server(cert.c_str(), key.c_str());
    ASSERT_TRUE(server.is_valid());
    bool served = false;
    server.Get("/", [&](const httplib::Request&, httplib::Response& res) {
        served = true;
        res.set_content("secret", "text/plain");
    });
    // Binding comes before the thread starts, so the port is already known here; listen_after_bind
    // then blocks in the thread until stop is called.
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread t([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    auto req = WebRequest::Get("https://127.0.0.1:" + std::to_string(port) + "/");
    req->SetTimeout(5);
    req->Send();
    ASSERT_TRUE(TestSupport::PumpUntil([&] { return req->isDone; }));
    EXPECT_EQ(req->result(), WebResult::ConnectionError);
    // ConnectionError by itself does not say why the connection failed; the word in the message
    // ties it to the certificate.
    EXPECT_NE(req->error().find("certificate"), std::string::npos) << req->error();
    EXPECT_TRUE(req->text().empty());
    EXPECT_FALSE(served);

    // Stopping makes listen_after_bind return; joining first would wait forever.
    server.stop();
    t.join();
    std::filesystem::remove_all(dir);
}

}  // namespace
