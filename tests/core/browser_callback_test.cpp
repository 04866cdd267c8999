#include "core/records/vesk_error.h"
#include "core/signin/browser_connection.h"
#include "core/signin/query_items.h"

#include <gtest/gtest.h>

using vesk::BrowserConnection;

namespace {

const std::string state = "s7Rt0uVw-x_yZ0123456789abcdefghijklmnopqrst";
const std::string code = "Co_de-0123456789abcdefghijklmnopqrstuvwxyzA";
const std::string issuer = "http://127.0.0.1:8787";

std::string validateReturn(const std::string& url, const std::string& scheme = "veskmac") {
  return BrowserConnection::validate(url, state, issuer, scheme);
}

}  // namespace

TEST(BrowserCallback, AcceptsTheExactReturnAndGivesItsCode) {
  ASSERT_EQ(state.size(), 43u);
  ASSERT_EQ(code.size(), 43u);
  const std::string accepted[] = {
      "veskmac://auth/callback?state=" + state + "&iss=http%3A%2F%2F127.0.0.1%3A8787&code=" + code,
      "veskmac://auth/callback?code=" + code + "&state=" + state + "&iss=http://127.0.0.1:8787",
      "veskmac://auth/callback?state=" + state + "&iss=" + issuer + "&code=" + code.substr(0, 42) + "%41",
  };
  EXPECT_EQ(validateReturn(accepted[0]), code);
  EXPECT_EQ(validateReturn(accepted[1]), code);
  EXPECT_EQ(validateReturn(accepted[2]), code.substr(0, 42) + "A");
  EXPECT_EQ(BrowserConnection::validate(
                "app.vesk.desktop://auth/callback?state=" + state + "&iss=" + issuer + "&code=" + code, state, issuer,
                "app.vesk.desktop"),
            code);
}

TEST(BrowserCallback, RefusesEveryOtherReturn) {
  const std::string items = "state=" + state + "&iss=" + issuer + "&code=" + code;
  const std::string refused[] = {
      "veskmax://auth/callback?" + items,                                              // another scheme
      "VESKMAC://auth/callback?" + items,                                              // scheme compared exactly
      "app.vesk.desktop://auth/callback?" + items,                                     // not this build's scheme
      "veskmac://auths/callback?" + items,                                             // another host
      "veskmac://Auth/callback?" + items,                                              // host compared exactly
      "veskmac:/auth/callback?" + items,                                               // no authority
      "veskmac://auth/callback/?" + items,                                             // another path
      "veskmac://auth/Callback?" + items,                                              //
      "veskmac://auth/?" + items,                                                      //
      "veskmac://auth:8080/callback?" + items,                                         // a port
      "veskmac://auth:/callback?" + items,                                             // an empty port
      "veskmac://user@auth/callback?" + items,                                         // user-info
      "veskmac://user:secret@auth/callback?" + items,                                  //
      "veskmac://auth/callback?" + items + "#",                                        // a fragment
      "veskmac://auth/callback?" + items + "#top",                                     //
      "veskmac://auth/callback",                                                       // no query
      "veskmac://auth/callback?",                                                      //
      "veskmac://auth/callback?state=" + state + "&iss=" + issuer,                     // a missing item
      "veskmac://auth/callback?" + items + "&extra=1",                                 // an extra item
      "veskmac://auth/callback?" + items + "&state=" + state,                          // a repeated item
      "veskmac://auth/callback?state=" + state + "&state=" + state + "&code=" + code,  // repeated, three in all
      "veskmac://auth/callback?" + items + "&",                                        // an empty fourth item
      "veskmac://auth/callback?state=x" + state.substr(1) + "&iss=" + issuer + "&code=" + code,  // wrong state
      "veskmac://auth/callback?state&iss=" + issuer + "&code=" + code,                        // a state without a value
      "veskmac://auth/callback?state=" + state + "&iss=" + issuer + "/&code=" + code,         // issuer with a "/"
      "veskmac://auth/callback?state=" + state + "&iss=https://127.0.0.1:8787&code=" + code,  // wrong issuer
      "veskmac://auth/callback?state=" + state + "&iss=" + issuer + "&code=" + code.substr(1),          // 42 characters
      "veskmac://auth/callback?state=" + state + "&iss=" + issuer + "&code=" + code + "x",              // 44 characters
      "veskmac://auth/callback?state=" + state + "&iss=" + issuer + "&code=" + code.substr(1) + ".",    // outside
      "veskmac://auth/callback?state=" + state + "&iss=" + issuer + "&code=" + code.substr(1) + "+",    //
      "veskmac://auth/callback?state=" + state + "&iss=" + issuer + "&code=" + code.substr(1) + "%2B",  //
      "veskmac://auth/callback?state=" + state + "&iss=" + issuer + "&code=" + code.substr(2) + "%00a",  //
      "veskmac://auth/callback?state=" + state + "&iss=" + issuer + "&code=" + code + "%zz",             // unreadable
      "veskmac://auth/callback?state=" + state + "&iss=" + issuer + "&code=" + code.substr(1) + " ",     //
  };
  for (const auto& url : refused) {
    SCOPED_TRACE(url);
    try {
      validateReturn(url);
      ADD_FAILURE() << "accepted";
    } catch (const vesk::VeskError& error) {
      EXPECT_STREQ(error.what(), "Vesk could not validate the browser return. Connect again.");
    }
  }
}

TEST(BrowserCallback, IssuerAndSignInAddressFollowTheOrigin) {
  EXPECT_EQ(BrowserConnection::issuer("https://vesk.app"), "https://vesk.app");
  EXPECT_EQ(BrowserConnection::issuer("https://vesk.app/"), "https://vesk.app");
  EXPECT_EQ(BrowserConnection::issuer("http://127.0.0.1:8787/"), "http://127.0.0.1:8787") << "keeps the port";

  const auto address = BrowserConnection::signInAddress("https://vesk.app/", "C", "S", "app.vesk.desktop");
  const std::string prefix = "https://vesk.app/sign-in?";
  ASSERT_EQ(address.substr(0, prefix.size()), prefix);
  const auto items = vesk::readQueryItems(address.substr(prefix.size()));
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 1u);
  EXPECT_EQ((*items)[0].name, "redirect_url");
  EXPECT_EQ((*items)[0].value, "/desktop/connect?challenge=C&state=S&app=app.vesk.desktop");
  EXPECT_EQ(BrowserConnection::signInAddress("https://vesk.app", "C", "S", std::nullopt),
            "https://vesk.app/sign-in?redirect_url=/desktop/connect?challenge%3DC%26state%3DS");
}
