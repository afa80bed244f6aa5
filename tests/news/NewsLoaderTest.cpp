/*
 * Tests HasInternet and FetchNewsText over the fake transport. The probe is a HEAD to the origin
 * root that succeeds on any final response and fails on a transport error or a sixth redirect. The
 * fetch is one GET to the news path whose body is decoded and reduced, with every failure turned
 * into nullopt. The last test checks that NewsOrigin parses as an HTTPS origin.
 */
#include <gtest/gtest.h>

#include "BodyDecoding.h"
#include "Compress.h"
#include "FakeTransport.h"
#include "NewsLoader.h"

namespace ostrafel {
namespace {

using test::FakeClient;
using test::Redirect;

constexpr std::string_view kOrigin = "https://news.example.com";
const std::string kNewsUrl = "https://news.example.com/APP/api/app-widget-box.php?app=mivr482";

class NewsLoaderTest : public FakeClient, public testing::Test {};

TEST_F(NewsLoaderTest, ProbeSucceedsOnAnyFinalResponse) {
    // 304 counts as a final answer here too.
    for (const int status : {200, 204, 304, 401, 403, 404, 407, 500, 503}) {
        Fake->Routes["https://news.example.com/"] = {status, {}, ""};
        EXPECT_TRUE(HasInternet(Client, kOrigin)) << status;
    }
    EXPECT_EQ(Fake->Requests.back().method, "HEAD");
}

TEST_F(NewsLoaderTest, ProbeFailsWithoutAnAnswer) {
    EXPECT_FALSE(HasInternet(Client, kOrigin));
    // Routes /, /r and on to /rrrrr each redirect one r further, so reaching /rrrrrr takes six
    // redirects.
    for (int i = 0; i < 6; ++i)
        Fake->Routes["https://news.example.com/" + std::string(i, 'r')] =
            Redirect(302, "/" + std::string(i + 1, 'r'));
    // The sixth redirect fails the probe, and does so at every tick.
    EXPECT_FALSE(HasInternet(Client, kOrigin));
    EXPECT_FALSE(HasInternet(Client, kOrigin));
    // Making /rrrrr answer cuts the chain to five redirects, which the probe accepts.
    Fake->Routes["https://news.example.com/rrrrr"] = {200, {}, ""};
    EXPECT_TRUE(HasInternet(Client, kOrigin));
}

TEST_F(NewsLoaderTest, FetchesAndReducesTheNewsWhateverTheStatus) {
    Fake->Routes[kNewsUrl] = {500,
                              {{"Content-Type", "text/html; charset=utf-8"}},
                              "\xEF\xBB\xBF<h1>Error</h1><p>try&nbsp;later<br>bye</p>"};
    // Trace: the BOM is stripped, </h1> leaves no space so Error joins try, &nbsp; becomes a space
    // and <br> becomes CR LF.
    EXPECT_EQ(FetchNewsText(Client, kOrigin), u"Errortry later\r\nbye");
    ASSERT_EQ(Fake->Requests.size(), 1u);
    EXPECT_EQ(Fake->Requests[0].method, "GET");
    EXPECT_EQ(RequestTarget(Fake->Requests[0].url), kNewsPath);
}

TEST_F(NewsLoaderTest, FetchDecompressesAndEmptiesOnAnEmptyBody) {
    Fake->Routes[kNewsUrl] = {200,
                              {{"Content-Encoding", "gzip"}},
                              test::Compress("<b>\xD8\xB3</b>", Compression::Gzip)};
    EXPECT_EQ(FetchNewsText(Client, kOrigin), u"\u0633");
    Fake->Routes[kNewsUrl] = {200, {}, ""};
    EXPECT_EQ(FetchNewsText(Client, kOrigin), u"");
}

TEST_F(NewsLoaderTest, FetchSwallowsEveryFailure) {
    // No route, an unknown charset and corrupt gzip all give nullopt.
    EXPECT_EQ(FetchNewsText(Client, kOrigin), std::nullopt);
    Fake->Routes[kNewsUrl] = {200, {{"Content-Type", "text/html; charset=x-nothing"}}, "x"};
    EXPECT_EQ(FetchNewsText(Client, kOrigin), std::nullopt);
    Fake->Routes[kNewsUrl] = {200, {{"Content-Encoding", "gzip"}}, "corrupt"};
    EXPECT_EQ(FetchNewsText(Client, kOrigin), std::nullopt);
}

TEST_F(NewsLoaderTest, NewsRequestCarriesTheCookieOfTheProbesRedirect) {
    Fake->Routes["https://news.example.com/"] =
        Redirect(303, "/home", {{"Set-Cookie", "visit=1; Path=/APP"}});
    Fake->Routes["https://news.example.com/home"] = {200, {}, ""};
    Fake->Routes[kNewsUrl] = {200, {}, "news"};
    ASSERT_TRUE(HasInternet(Client, kOrigin));
    EXPECT_EQ(FetchNewsText(Client, kOrigin), u"news");
    // Request 1 is the hop to /home, outside Path=/APP, so it has no cookie; the news path gets
    // it.
    EXPECT_EQ(FindHeader(Fake->Requests[1].headers, "Cookie"), std::nullopt); // path /APP only
    EXPECT_EQ(FindHeader(Fake->Requests.back().headers, "Cookie"), "visit=1");
}

TEST(NewsOriginTest, IsAnHttpsOrigin) {
    const std::optional<Url> origin = ParseHttpUrl(NewsOrigin());
    ASSERT_TRUE(origin) << NewsOrigin();
    EXPECT_TRUE(origin->secure);
    EXPECT_EQ(RequestTarget(*origin), "/");
}

} // namespace
} // namespace ostrafel
