// Which addresses the window's published address actions may open: web pages of the
// service and nothing else, however the address is dressed up.
#include "core/shell/service_address.h"

#include <gtest/gtest.h>

using vesk::isServiceAddress;

TEST(ServiceAddress, OnlyWebPagesOnTheServicesOwnOrigins) {
  const std::vector<std::string> origins{"https://vesk.app", "http://127.0.0.1:8787/"};
  for (const char* opened :
       {"https://vesk.app/pricing", "https://vesk.app", "HTTPS://VESK.APP/privacy", "https://vesk.app:443/terms",
        "http://127.0.0.1:8787/pricing?from=settings", "https://vesk.app/#how-it-works"})
    EXPECT_TRUE(isServiceAddress(opened, origins)) << opened;

  for (const char* refused : {
           "file:///etc/hostname",
           "mailto:help@vesk.app",
           "javascript:alert(1)",
           "https://elsewhere.example/",
           "http://vesk.app/pricing",  // another scheme than the origin's
           "https://vesk.app:8443/",   // another port
           "http://127.0.0.1:8788/",
           "https://vesk.app@elsewhere.example/",  // the origin as a user name
           "https://user:secret@vesk.app/",
           "https://vesk.app.elsewhere.example/",
           "vesk.app/pricing",
           "",
       })
    EXPECT_FALSE(isServiceAddress(refused, origins)) << refused;
  EXPECT_FALSE(isServiceAddress("https://vesk.app/", {})) << "no origin, nothing to open";
}
