/*
 * Runs HttpClient against real servers on the loopback interface, covering replies, size and
 * redirect limits, refused addresses, time-outs, cancelling and TLS. The fixture ties the client
 * to the test engine, so a transfer advances as frames are ticked, and TickUntilDone is the loop
 * that most tests use to wait. Request hands back a handle that owns the transfer: dropping it
 * cancels, and it stays readable after the client is gone. Later tests put the same handles inside
 * a component's routine, where the routine's lifetime decides that of the request.
 */
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/core/Component.h"
#include "engine/platform/HttpClient.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestSupport.h"

using engine::HttpClient;
using engine::HttpError;
using engine::HttpRequest;
using engine::HttpRequestOptions;

namespace floe::test {
namespace {

// A self-signed certificate for 127.0.0.1, written as PEM files the TLS server and the client can read.
struct TestCertificate {
    // Serves twice: the server presents it, and a client request can name it as its CA bundle.
    std::string certPath;
    std::string keyPath;
};

// Builds the certificate in memory, signs it with its own key and writes both as PEM. The files
// lie in dir, which must still exist when the server and the client open them.
TestCertificate MakeCertificate(const TempDir& dir) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    // The field counts from zero, so 2 means X.509 version 3, the version that allows the
    // extensions added below.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from 60 seconds ago until 3600 seconds ahead, so a certificate used right after it is
    // made is not rejected as not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // Issuer and subject are the same name, as a self-signed certificate needs; the subject must
    // be filled in before this copy.
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is passed as both issuer and subject, in line with its being self-signed.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        X509_add_ext(cert, ext, -1);
        // X509_add_ext stores a copy, so the extension made here is still ours to free.
        X509_EXTENSION_free(ext);
    }
    // Signing comes after all fields and extensions are set, because the signature covers them; a
    // later change would invalidate it.
    X509_sign(cert, key, EVP_sha256());
    TestCertificate out{(dir.path() / "cert.pem").string(), (dir.path() / "key.pem").string()};
    FILE* f = std::fopen(out.certPath.c_str(), "w");
    PEM_write_X509(f, cert);
    std::fclose(f);
    f = std::fopen(out.keyPath.c_str(), "w");
    // No cipher and no passphrase: the key is stored in the clear, so the server can load it
    // without a prompt.
    PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
    X509_free(cert);
    EVP_PKEY_free(key);
    return out;
}

void AddRoutes(httplib::Server& s) {
    s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("X-Floe", "snow");
        res.set_content("hello, floe", "text/plain");
    });
    s.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("broken", "text/plain");
    });
    // Bodies around the 1 MiB cap, with a declared length and streamed without one.
    s.Get(R"(/sized/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        // The whole body is known up front, so the reply carries its length and the client can
        // judge the size before reading.
        res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
    });
    s.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        size_t total = std::stoul(req.matches[1]);
        // The lambda keeps its own count of bytes sent between calls, hence mutable. For 1048577
        // bytes it writes sixteen blocks of 65536, then one of a single byte, and the next call
        // ends the stream.
        res.set_chunked_content_provider("text/plain",
                                         [total, sent = size_t{0}](size_t, httplib::DataSink& sink) mutable {
                                             if (sent >= total) {
                                                 sink.done();
                                                 return true;
                                             }
                                             size_t n = std::min<size_t>(64 * 1024, total - sent);
                                             std::string chunk(n, 'y');
                                             sent += n;
                                             // The result is passed on so that a client that has
                                             // hung up ends the stream instead of being written to
                                             // further.
                                             return sink.write(chunk.data(), chunk.size());
                                         });
    });
    s.Get(R"(/hops/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        int left = std::stoi(req.matches[1]);
        // The number is the count of redirects still to come: /hops/3 goes through 2 and 1 to 0,
        // three redirects in all, and then answers.
        if (left == 0) return res.set_content("arrived", "text/plain");
        res.set_redirect("/hops/" + std::to_string(left - 1));
    });
    s.Get("/to-file",
          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
}

class HttpClientTest : public EngineFixture {
  protected:
    // The client takes the engine's pointer, so the base set-up must run first. Routes are
    // registered before the server starts to serve them.
    void SetUp() override {
        EngineFixture::SetUp();
        _client = std::make_unique<HttpClient>(_engine.get());
        AddRoutes(_server.server());
        _server.Start();
    }
    // Undoes the set-up in reverse: the client goes while its engine still exists, which also ends
    // transfers still open to the server. A test may have reset the client already; a second reset
    // does nothing.
    void TearDown() override {
        _client.reset();
        _server.Stop();
        EngineFixture::TearDown();
    }

    // Ticks frames until the request is done; returns the frames it took. The wall-clock guard only
    // keeps a broken client from hanging the suite.
    int TickUntilDone(const HttpRequest& request) {
        int frames = 0;
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!request.isDone() && std::chrono::steady_clock::now() < giveUp) {
            Tick();
            ++frames;
            // The nap gives the server's thread time to answer; without it the loop would spin
            // through far more frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method returns a
        // count.
        EXPECT_TRUE(request.isDone()) << "request still running after 20 s";
        return frames;
    }

    std::unique_ptr<HttpClient> _client;
    LoopbackServer _server;
};

TEST_F(HttpClientTest, DeliversStatusBodyAndHeaders) {
    // Starting a request never waits for the reply. (Checked before the second request, whose own start
    // moves the first transfer along too and may well finish it.)
    HttpRequest ok = _client->Request(_server.Url("/hello"));
    EXPECT_FALSE(ok.isDone());
    HttpRequest fail = _client->Request(_server.Url("/fail"));
    TickUntilDone(ok);
    TickUntilDone(fail);

    EXPECT_TRUE(ok.succeeded()) << ok.errorText();
    EXPECT_EQ(ok.statusCode(), 200);
    EXPECT_EQ(ok.body(), "hello, floe");
    // The server sent "X-Floe" and "Content-Type"; both are found under other spellings, so lookup
    // ignores case. An absent header reads as empty.
    EXPECT_EQ(ok.header("x-floe"), "snow");
    EXPECT_EQ(ok.header("CONTENT-TYPE"), "text/plain");
    EXPECT_EQ(ok.header("X-Missing"), "");
    EXPECT_TRUE(ok.errorText().empty());

    // A server error is a reply, not a transfer failure: the caller judges the status.
    EXPECT_TRUE(fail.succeeded());
    EXPECT_EQ(fail.statusCode(), 500);
    EXPECT_EQ(fail.body(), "broken");
    // Both handles are still in scope, so a finished request stops counting as active without
    // being dropped.
    EXPECT_EQ(_client->activeCount(), 0u);
}

TEST_F(HttpClientTest, CapsTheReplyAtOneMebibyte) {
    // The limit is inclusive: 1048576 bytes pass and 1048577 do not, whichever way the length is
    // learned.
    constexpr size_t kCap = 1024 * 1024;
    struct Case {
        const char* route;
        size_t bytes;
        HttpError error;
    };
    const Case cases[] = {
        {"/sized/", kCap, HttpError::None},
        {"/sized/", kCap + 1, HttpError::TooLarge},  // refused on the declared length
        {"/chunked/", kCap, HttpError::None},
        {"/chunked/", kCap + 1, HttpError::TooLarge},  // stopped while streaming
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.route) + std::to_string(c.bytes));
        HttpRequest r = _client->Request(_server.Url(c.route + std::to_string(c.bytes)));
        TickUntilDone(r);
        EXPECT_EQ(r.error(), c.error) << r.errorText();
        // A refused reply leaves an empty body, not the part read so far, so a caller can't
        // mistake a cut-off text for a full one.
        EXPECT_EQ(r.body().size(), c.error == HttpError::None ? c.bytes : 0u);
        if (c.error == HttpError::TooLarge) {
            EXPECT_NE(r.errorText().find("1048576"), std::string::npos);
        }
    }
}

TEST_F(HttpClientTest, FollowsAFewRedirectsButNotToOtherSchemes) {
    // Three redirects are followed and a fourth is refused, so these two requests sit on either
    // side of the limit.
    HttpRequest three = _client->Request(_server.Url("/hops/3"));
    HttpRequest four = _client->Request(_server.Url("/hops/4"));
    HttpRequest toFile = _client->Request(_server.Url("/to-file"));
    TickUntilDone(three);
    TickUntilDone(four);
    TickUntilDone(toFile);
    EXPECT_EQ(three.body(), "arrived");
    // After redirects the effective address is the one that finally answered, not the one asked
    // for.
    EXPECT_EQ(three.effectiveUrl(), _server.Url("/hops/0"));
    EXPECT_EQ(four.error(), HttpError::TooManyRedirects);
    EXPECT_EQ(toFile.error(), HttpError::SchemeNotAllowed);
    EXPECT_TRUE(toFile.body().empty());
}

TEST_F(HttpClientTest, RefusesAddressesThatAreNotHttp) {
    struct Case {
        const char* url;
        HttpError error;
    };
    const Case cases[] = {
        {"file:///etc/passwd", HttpError::SchemeNotAllowed},
        {"ftp://127.0.0.1/feed", HttpError::SchemeNotAllowed},
        {"gopher://127.0.0.1/", HttpError::SchemeNotAllowed},
        {"javascript:alert(1)", HttpError::InvalidUrl},
        {"127.0.0.1/hello", HttpError::InvalidUrl},  // no scheme is not taken to mean http
        {"", HttpError::InvalidUrl},
        // Cleartext only to this machine: anything on the way could read the query or swap the reply.
        {"http://floefight.invalid/adb?d=x", HttpError::SchemeNotAllowed},
        {"HTTP://93.184.216.34/adb", HttpError::SchemeNotAllowed},
        {"http://127.0.0.1.floefight.invalid/", HttpError::SchemeNotAllowed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        HttpRequest r = _client->Request(c.url);
        // No frame has been ticked: a refused address is settled inside Request itself, and the
        // count below shows that no transfer was left behind.
        EXPECT_TRUE(r.isDone());
        EXPECT_EQ(r.error(), c.error);
        EXPECT_FALSE(r.errorText().empty());
    }
    EXPECT_EQ(_client->activeCount(), 0u);
}

TEST_F(HttpClientTest, ReportsARefusedConnection) {
    SilentPort closed;
    // The port was open a moment ago and Url() still names it, so the connection goes to a local
    // port that refuses at once.
    closed.Close();  // nothing listens on the port any more
    HttpRequest r = _client->Request(closed.Url());
    TickUntilDone(r);
    EXPECT_EQ(r.error(), HttpError::Connect) << r.errorText();
    // Zero stands for no reply at all, which keeps a failed connection apart from any real HTTP
    // status.
    EXPECT_EQ(r.statusCode(), 0);
}

TEST_F(HttpClientTest, TimesOutASilentServerWhileFramesGoOn) {
    SilentPort silent;
    HttpRequestOptions options;
    // Far below the 20 second guard in TickUntilDone, so it is the client's own limit that ends
    // the wait.
    options.timeoutSeconds = 0.3f;
    HttpRequest r = _client->Request(silent.Url(), options);
    int frames = TickUntilDone(r);
    EXPECT_EQ(r.error(), HttpError::Timeout) << r.errorText();
    // The wait was spread over many frames (each with a 1 ms nap): the main loop was never held up.
    EXPECT_GT(frames, 5);
    // Each turn of the loop is one engine frame, so the two counts must agree; this relies on the
    // frame count starting at zero for each test.
    EXPECT_EQ(engine::Time::frameCount(), frames);
}

TEST_F(HttpClientTest, CancelsWhenTheHandleOrTheClientGoesAway) {
    SilentPort silent;
    {
        HttpRequest dropped = _client->Request(silent.Url());
        // The request is still open after two frames, so the drop at the closing brace ends a
        // transfer that is under way.
        Tick(2);
        EXPECT_EQ(_client->activeCount(), 1u);
    }
    EXPECT_EQ(_client->activeCount(), 0u);

    HttpRequest kept = _client->Request(silent.Url());
    // Moving hands over the one transfer: it is neither cancelled by the emptied handle nor
    // counted twice.
    HttpRequest moved = std::move(kept);
    EXPECT_EQ(_client->activeCount(), 1u);
    // The handle outlives its client here. It must turn to done and cancelled by itself, or code
    // waiting on it would never go on.
    _client.reset();
    Tick(2);  // the engine no longer polls the gone client
    EXPECT_TRUE(moved.isDone());
    EXPECT_EQ(moved.error(), HttpError::Cancelled);
    moved.Cancel();  // harmless afterwards
}

TEST_F(HttpClientTest, VerifiesTlsCertificates) {
    TempDir dir;
    TestCertificate cert = MakeCertificate(dir);
    auto tls = std::make_unique<httplib::SSLServer>(cert.certPath.c_str(), cert.keyPath.c_str());
    ASSERT_TRUE(tls->is_valid());
    tls->Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("secret", "text/plain");
    });
    tls->Get("/downgrade", [this](const httplib::Request&, httplib::Response& res) {
        // The target is a loopback address that this client fetches over plain http in other
        // tests, so a refusal can only come from leaving https.
        res.set_redirect(_server.Url("/hello"));  // https to plain http
    });
    // The server is moved into the wrapper, so its routes had to be added through the local
    // pointer before this.
    LoopbackServer tlsServer(std::move(tls));
    tlsServer.Start();

    // Default options don't know the self-signed certificate, so the transfer has to fail before
    // any of the body is handed over.
    HttpRequest untrusted = _client->Request(tlsServer.Url("/hello", "https"));
    TickUntilDone(untrusted);
    EXPECT_EQ(untrusted.error(), HttpError::Tls) << untrusted.errorText();
    EXPECT_TRUE(untrusted.body().empty());

    HttpRequestOptions trusting;
    // Trust is given per request through its options, so the earlier request without it and the
    // later ones can share one client.
    trusting.caBundlePath = cert.certPath;
    HttpRequest trusted = _client->Request(tlsServer.Url("/hello", "https"), trusting);
    TickUntilDone(trusted);
    EXPECT_EQ(trusted.body(), "secret") << trusted.errorText();

    HttpRequest downgrade = _client->Request(tlsServer.Url("/downgrade", "https"), trusting);
    TickUntilDone(downgrade);
    EXPECT_EQ(downgrade.error(), HttpError::SchemeNotAllowed) << downgrade.errorText();
    tlsServer.Stop();
}

// A component that fetches inside a timed routine, as the ads controller does with the feed.
class Fetcher : public engine::Component {
  public:
    explicit Fetcher(std::string url) : _url(std::move(url)) {}
    bool finished() const { return _finished; }
    long status() const { return _status; }
    const std::string& body() const { return _body; }
    int framesWaited() const { return _framesWaited; }

  protected:
    void Start() override { StartRoutine(Fetch()); }
    void Update() override {
        // Counts the updates that ran while the fetch was unfinished, which lets the test show
        // that frames went on during the wait.
        if (!_finished) ++_framesWaited;
    }

  private:
    // Fetches the address twice, to cover both ways of waiting: polling isDone() through a
    // condition, and awaiting the handle itself. The handles are locals of the routine, so ending
    // the routine early destroys them and cancels the transfer.
    engine::Routine Fetch() {
        // The current client is used straight away, so one must exist before the component starts;
        // the fixture creates it in SetUp.
        HttpRequest request = HttpClient::Current()->Request(_url);
        // Capturing the handle by reference works across the wait because a coroutine keeps its
        // locals alive while it is suspended.
        co_await engine::WaitUntil([&] { return request.isDone(); });
        _status = request.statusCode();
        _body = request.body();
        HttpRequest again = HttpClient::Current()->Request(_url);
        co_await again.Wait();
        _body += "|" + again.body();
        // Set after both bodies are joined, so the test never reads a half-built result.
        _finished = true;
    }

    std::string _url;
    bool _finished = false;
    long _status = 0;
    std::string _body;
    int _framesWaited = 0;
};

TEST_F(HttpClientTest, ARoutineWaitsForItsRequest) {
    auto* fetcher = engine::SceneObject::Create("Fetcher")->AddComponent<Fetcher>(_server.Url("/hello"));
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fetcher->finished() && std::chrono::steady_clock::now() < giveUp) {
        Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(fetcher->finished());
    EXPECT_EQ(fetcher->status(), 200);
    EXPECT_EQ(fetcher->body(), "hello, floe|hello, floe");
    EXPECT_GE(fetcher->framesWaited(), 2);  // the routine never finished inside the frame it started
}

TEST_F(HttpClientTest, StoppingTheRoutineCancelsItsRequest) {
    SilentPort silent;
    auto* object = engine::SceneObject::Create("Fetcher");
    object->AddComponent<Fetcher>(silent.Url());
    // Three frames are enough for the component to start and its routine to issue the request,
    // which the silent port then keeps open.
    Tick(3);
    EXPECT_EQ(_client->activeCount(), 1u);
    object->SetActive(false);  // ends the object's routines, and with them the request handle
    // Checked without another tick: the cancel takes effect within SetActive, not at the next
    // frame.
    EXPECT_EQ(_client->activeCount(), 0u);
}

}  // namespace
}  // namespace floe::test
