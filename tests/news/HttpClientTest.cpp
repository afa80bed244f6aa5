/*
 * Tests THTTPClient against a fake transport that answers from a URL table and logs each request,
 * so the log shows what the client sent at every hop. Each test fills Fake->Routes, calls
 * Client.Execute and compares the logged methods, URLs and headers with the response. The clock is
 * fixed at 1'700'000'000, and the last test queries the cookie store at that time.
 */
#include <gtest/gtest.h>

#include "FakeTransport.h"

namespace ostrafel {
namespace {

using test::FakeClient;
using test::Redirect;

// Renders each request as "METHOD url" so a whole hop sequence compares as one vector.
std::vector<std::string> Targets(const std::vector<HttpRequest>& requests) {
    std::vector<std::string> targets;
    for (const HttpRequest& request : requests)
        targets.push_back(request.method + ' ' + ToString(request.url));
    return targets;
}

class HttpClientTest : public FakeClient, public testing::Test {
  protected:
    // Route i answers 302 to /i+1 and route n answers 200 "end", so Chain(5) takes five redirects
    // and six requests from h/0.
    void Chain(int redirects) {
        for (int i = 0; i < redirects; ++i)
            Fake->Routes["https://h/" + std::to_string(i)] =
                Redirect(302, "/" + std::to_string(i + 1));
        Fake->Routes["https://h/" + std::to_string(redirects)] = {200, {}, "end"};
    }
};

// The first response sets s=1, so only the second request adds Cookie, after User-Agent; the test
// checks the names, the values and their order.
TEST_F(HttpClientTest, SendsOnlyUserAgentAndCookie) {
    Fake->Routes["https://h/"] = {200, {{"Set-Cookie", "s=1"}}, ""};
    Client.Execute("GET", "https://h/");
    Client.Execute("GET", "https://h/");
    ASSERT_EQ(Fake->Requests.size(), 2u);
    const HttpHeaders first = {{"User-Agent", "Ostrafel URI Client/1.0"}};
    const HttpHeaders second = {{"User-Agent", "Ostrafel URI Client/1.0"}, {"Cookie", "s=1"}};
    for (std::size_t i = 0; i < 2; ++i) {
        const HttpHeaders& sent = Fake->Requests[i].headers;
        const HttpHeaders& expected = i == 0 ? first : second;
        ASSERT_EQ(sent.size(), expected.size());
        for (std::size_t h = 0; h < sent.size(); ++h) {
            EXPECT_EQ(sent[h].name, expected[h].name);
            EXPECT_EQ(sent[h].value, expected[h].value);
        }
    }
}

TEST_F(HttpClientTest, FollowsFiveRedirectsAndFailsOnTheSixth) {
    Chain(5);
    EXPECT_EQ(Client.Execute("GET", "https://h/0").body, "end");
    EXPECT_EQ(Fake->Requests.size(), 6u);
    Fake->Requests.clear();
    Fake->Routes.clear();
    Chain(6);
    EXPECT_THROW(Client.Execute("GET", "https://h/0"), HttpError);
    EXPECT_EQ(Fake->Requests.size(), 6u);
}

// Every redirect status, 303 included, repeats the request with the original method.
TEST_F(HttpClientTest, KeepsTheMethodOnEveryRedirectStatus) {
    for (const int status : {300, 301, 302, 303, 307, 308}) {
        for (const std::string_view method : {"HEAD", "GET"}) {
            Fake->Requests.clear();
            Fake->Routes["https://h/"] = Redirect(status, "/next");
            Fake->Routes["https://h/next"] = {200, {}, "x"};
            EXPECT_EQ(Client.Execute(method, "https://h/").status, 200);
            const std::string m(method);
            EXPECT_EQ(Targets(Fake->Requests),
                      (std::vector<std::string>{m + " https://h/", m + " https://h/next"}))
                << status;
        }
    }
}

TEST_F(HttpClientTest, ResolvesLocationsAcrossSchemesHostsAndPorts) {
    // "c/../d" against /a/b?q resolves to /a/d and drops the query; the fragment stays on the URL
    // but not in the route key.
    Fake->Routes["https://h/a/b?q"] = Redirect(301, "c/../d#frag");
    Fake->Routes["https://h/a/d"] = Redirect(302, "http://other:8080/x");
    Fake->Routes["http://other:8080/x"] = Redirect(307, "//third/y?z");
    // Surrounding spaces and the CR LF are trimmed from the Location.
    Fake->Routes["http://third/y?z"] = Redirect(308, "  https://h:444/final \r\n");
    Fake->Routes["https://h:444/final"] = {204, {}, ""};
    EXPECT_EQ(Client.Execute("GET", "https://h/a/b?q").status, 204);
    EXPECT_EQ(Targets(Fake->Requests),
              (std::vector<std::string>{"GET https://h/a/b?q", "GET https://h/a/d",
                                        "GET http://other:8080/x", "GET http://third/y?z",
                                        "GET https://h:444/final"}));
    // The fragment of the first Location is carried to later hops whose Location has none.
    EXPECT_EQ(Fake->Requests.back().url.fragment, "frag");
}

TEST_F(HttpClientTest, EndsAtResponsesThatAreNotFollowed) {
    struct Case {
        HttpResponse response;
        int status;
    };
    // Each response ends the exchange: no Location or an empty one, 304, a 401 with a Location, a
    // 407 challenge, a 500 and an unknown 999. Each comes back unchanged after one request.
    for (const Case& c : {Case{{302, {}, "no location"}, 302}, Case{Redirect(301, ""), 301},
                          Case{Redirect(304, "/x"), 304}, Case{Redirect(401, "/login"), 401},
                          Case{{407, {{"Proxy-Authenticate", "Basic"}}, ""}, 407},
                          Case{{500, {}, "error page"}, 500}, Case{{999, {}, ""}, 999}}) {
        Fake->Requests.clear();
        Fake->Routes["https://h/"] = c.response;
        const HttpResponse response = Client.Execute("GET", "https://h/");
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.body, c.response.body);
        EXPECT_EQ(Fake->Requests.size(), 1u);
    }
}

TEST_F(HttpClientTest, FailsForUnusableUrlsAndTransportFailures) {
    Fake->Routes["https://h/"] = Redirect(302, "ftp://h/file");
    Fake->Routes["https://h/gone"] = Redirect(302, "https://nowhere/");
    // A redirect to ftp, a redirect to an unrouted host that the fake refuses, a non-HTTP URL and
    // an unparsable one each end in HttpError.
    for (const std::string_view url : {"https://h/", "https://h/gone", "ftp://h/", "not a url"})
        EXPECT_THROW(Client.Execute("GET", url), HttpError) << url;
}

TEST_F(HttpClientTest, CarriesCookiesOfRedirectsToTheNextHopAndRequest) {
    Fake->Routes["https://h/"] = Redirect(302, "/in", {{"Set-Cookie", "hop=1; Path=/"}});
    Fake->Routes["https://h/in"] = {200, {{"Set-Cookie", "last=2; Path=/"}}, ""};
    Fake->Routes["https://h/news"] = {200, {}, ""};
    Fake->Routes["https://elsewhere/"] = {200, {}, ""};
    Client.Execute("HEAD", "https://h/");
    Client.Execute("GET", "https://h/news");
    Client.Execute("GET", "https://elsewhere/");
    const auto cookieOf = [&](std::size_t i) {
        return FindHeader(Fake->Requests[i].headers, "Cookie").value_or("");
    };
    // Trace: the HEAD to h/ carries nothing, the hop to /in carries hop=1 from the redirect, the
    // later /news carries both cookies, and another host gets none.
    EXPECT_EQ(cookieOf(0), "");
    EXPECT_EQ(cookieOf(1), "hop=1");
    EXPECT_EQ(cookieOf(2), "hop=1; last=2");
    EXPECT_EQ(cookieOf(3), "");
}

TEST_F(HttpClientTest, KeepsCookiesOfAFailedExchange) {
    Chain(6);
    Fake->Routes["https://h/0"] = Redirect(302, "/1", {{"Set-Cookie", "seen=1"}});
    EXPECT_THROW(Client.Execute("GET", "https://h/0"), HttpError);
    // The cookie from the first hop survives the exception and is read back at the fixture's fixed
    // time.
    EXPECT_EQ(Client.Cookies().HeaderFor(*ParseHttpUrl("https://h/"), 1'700'000'000), "seen=1");
}

} // namespace
} // namespace ostrafel
