/*
 * Tests DecideRedirect on its own: from a status, an optional Location and the count of redirects
 * already followed, it picks Final, Follow or TooManyRedirects. Only 300 to 303, 307 and 308 with
 * a non-empty Location are followed.
 */
#include <utility>

#include <gtest/gtest.h>

#include "Redirect.h"

namespace ostrafel {
namespace {

TEST(RedirectTest, FollowsTheSixRedirectStatusesOnly) {
    const std::pair<int, HopOutcome> cases[] = {
        {200, HopOutcome::Final},  {204, HopOutcome::Final},  {299, HopOutcome::Final},
        {300, HopOutcome::Follow}, {301, HopOutcome::Follow}, {302, HopOutcome::Follow},
        {303, HopOutcome::Follow},
        // Not modified, use proxy and the unused 306 are not redirects.
        {304, HopOutcome::Final},  {305, HopOutcome::Final},  {306, HopOutcome::Final},
        {307, HopOutcome::Follow}, {308, HopOutcome::Follow}, {309, HopOutcome::Final},
        {399, HopOutcome::Final},  {400, HopOutcome::Final},  {404, HopOutcome::Final},
        {500, HopOutcome::Final},  {100, HopOutcome::Final},
    };
    // A count of 0 and a valid Location isolate the status.
    for (const auto& [status, outcome] : cases)
        EXPECT_EQ(DecideRedirect(status, "/next", 0), outcome) << status;
}

TEST(RedirectTest, CountsRedirectsAndFailsOnTheSixth) {
    // With four followed, a fifth is allowed; with five followed, a sixth redirect status is
    // refused.
    EXPECT_EQ(DecideRedirect(302, "/x", 4), HopOutcome::Follow);
    EXPECT_EQ(DecideRedirect(302, "/x", 5), HopOutcome::TooManyRedirects);
    // The count is checked before the location.
    EXPECT_EQ(DecideRedirect(301, std::nullopt, 5), HopOutcome::TooManyRedirects);
    // A non-redirect status stays final whatever the count.
    EXPECT_EQ(DecideRedirect(200, "/x", 5), HopOutcome::Final);
}

TEST(RedirectTest, MissingOrEmptyLocationMakesTheResponseFinal) {
    EXPECT_EQ(DecideRedirect(301, std::nullopt, 0), HopOutcome::Final);
    EXPECT_EQ(DecideRedirect(307, "", 0), HopOutcome::Final);
}

TEST(RedirectTest, AuthenticationChallengesAreFinal) {
    // Challenges with a Location are still final.
    EXPECT_EQ(DecideRedirect(401, "/login", 0), HopOutcome::Final);
    EXPECT_EQ(DecideRedirect(407, "/login", 0), HopOutcome::Final);
}

} // namespace
} // namespace ostrafel
