// Handing addresses to the system browser: only http(s) gets through, and never via a shell.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/device/DesktopDevice.h"
#include "platform/device/Device.h"
#include "platform/device/FakeDevice.h"
#include "platform/device/WebAddress.h"

namespace fs = std::filesystem;
using platform::DesktopDevice;
using platform::Device;
using platform::FakeDevice;
using platform::LogCapture;
using platform::WebAddress;

namespace {

const std::vector<std::string> kRefused = {
    "javascript:alert(1)",
    "file:///etc/passwd",
    "ftp://e.com/x",
    "",
    "http://",
    "https://a b",
    "http://x\n",
    "mailto:someone@e.com",
    "https:e.com",
    "http:/e.com",
    " https://e.com",
    "https://:443/",
    "https://e.com:99999/",
    "https://e.com:8o/",
    "https://user@e.com/",
    "https://e.com\\@evil.com/",
    "https://e.com\t/",
    "data:text/html,hi",
    "-https://e.com",
};

TEST(WebAddressTest, RefusesEverythingButPlainWebAddresses) {
    for (const std::string& text : kRefused) {
        SCOPED_TRACE(WebAddress::printable(text));
        std::string why;
        EXPECT_FALSE(WebAddress::parse(text, &why).has_value());
        EXPECT_FALSE(why.empty());
    }
}

TEST(WebAddressTest, NormalisesAcceptedAddresses) {
    struct Case {
        std::string in;
        std::string out;
        std::string host;
        int port;
    };
    const std::vector<Case> cases = {
        {"https://e.com", "https://e.com", "e.com", -1},
        {"HTTP://Example.COM/Path?Q=1#F", "http://example.com/Path?Q=1#F", "example.com", -1},
        {"HtTpS://e.com:8443/a", "https://e.com:8443/a", "e.com", 8443},
        {"http://[::1]:8080/x", "http://[::1]:8080/x", "[::1]", 8080},
        {"http://e.com:/x", "http://e.com/x", "e.com", -1},
        {"https://e.com?q=a b", "https://e.com?q=a%20b", "e.com", -1},
        {"https://e.com/<\"|\">", "https://e.com/%3C%22%7C%22%3E", "e.com", -1},
        {"https://e.com/caf\xc3\xa9", "https://e.com/caf%C3%A9", "e.com", -1},
        {"https://e.com/?q=$(touch X);rm -rf ~", "https://e.com/?q=$(touch%20X);rm%20-rf%20~", "e.com", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        auto a = WebAddress::parse(c.in);
        ASSERT_TRUE(a.has_value());
        EXPECT_EQ(a->text(), c.out);
        EXPECT_EQ(a->host(), c.host);
        EXPECT_EQ(a->port(), c.port);
    }
}

TEST(WebAddressTest, PrintableKeepsOutsideInputOnOneShortLine) {
    EXPECT_EQ(WebAddress::printable("http://x\n\x1b[2J"), "http://x\\x0A\\x1B[2J");
    EXPECT_EQ(WebAddress::printable(std::string(500, 'a'), 10), std::string(10, 'a') + "...");
}

TEST(WebAddressTest, ALogLineLeavesOutKeysTokensAndPasswords) {
    struct Case {
        const char* raw;
        const char* shown;
    };
    const Case cases[] = {
        {"https://example.com/racer/privacy", "https://example.com/racer/privacy"},
        {"http://127.0.0.1:4318/v1/logs?api_key=s3cret", "http://127.0.0.1:4318/v1/logs?..."},
        {"https://h/p#access_token=t0ken", "https://h/p#..."},
        {"https://user:pa55@h:8/p?q", "https://...@h:8/p?..."},
        {"ftp://me:pa55@host", "ftp://...@host"},
        {"https://h?k=v@x", "https://h?..."},
        {"no address at all", "no address at all"},
        {"http://x\n\x1b[2J?k", "http://x\\x0A\\x1B[2J?..."},
    };
    for (const Case& c : cases) EXPECT_EQ(WebAddress::forLog(c.raw), c.shown) << c.raw;
}

// Device::openURL over the test double: refused addresses never reach the backend.
class OpenUrlFakeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Log::setStderr(false);
        fake = &Device::installNew<FakeDevice>();
    }
    void TearDown() override {
        Device::reset();
        platform::Log::setStderr(true);
    }
    FakeDevice* fake = nullptr;
    LogCapture log;
};

TEST_F(OpenUrlFakeTest, RefusedAddressesWriteOneLineAndReachNoBackend) {
    for (const std::string& text : kRefused) {
        SCOPED_TRACE(WebAddress::printable(text));
        log.clear();
        EXPECT_FALSE(Device::openURL(text));
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find("openURL refused"), std::string::npos);
        // The line is one line, whatever the address held.
        EXPECT_EQ(log.errors()[0].find('\n'), std::string::npos);
    }
    EXPECT_TRUE(fake->openedUrls.empty());
}

TEST_F(OpenUrlFakeTest, AcceptedAddressReachesBackendNormalised) {
    EXPECT_TRUE(Device::openURL("HTTPS://Shop.E.com/item?id=7"));
    fake->openResult = false;
    EXPECT_FALSE(Device::openURL("http://e.com"));
    EXPECT_EQ(fake->openedUrls, (std::vector<std::string>{"https://shop.e.com/item?id=7", "http://e.com"}));
    EXPECT_TRUE(log.errors().empty());
}

// The desktop backend with the opener pointed at a script that records its arguments.
class DesktopOpenerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Log::setStderr(false);
        std::string pattern = (fs::temp_directory_path() / "racer-opener-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        home = dir / "home";
        fs::create_directory(home);
        std::ofstream(home / "keep") << "still here";
        script = dir / "record-args";
        std::ofstream(script) << "#!/bin/sh\n"
                                 "printf '%s' \"$#\" > '"
                              << (dir / "count").string()
                              << "'\n"
                                 "i=0\n"
                                 "for a in \"$@\"; do i=$((i+1)); printf '%s' \"$a\" > '"
                              << dir.string() << "'/arg$i; done\n";
        chmod(script.c_str(), 0700);

        // Were anything to run the address through a shell, it would run here, on a home
        // of our own.
        oldCwd = fs::current_path();
        fs::current_path(dir);
        if (const char* h = std::getenv("HOME")) oldHome = h;
        setenv("HOME", home.c_str(), 1);
    }
    void TearDown() override {
        Device::reset();
        fs::current_path(oldCwd);
        if (oldHome.empty())
            unsetenv("HOME");
        else
            setenv("HOME", oldHome.c_str(), 1);
        std::error_code ec;
        fs::remove_all(dir, ec);
        platform::Log::setStderr(true);
    }
    DesktopDevice& installOpener(const std::string& opener) {
        return Device::installNew<DesktopDevice>(DesktopDevice::Settings{opener, "/proc/meminfo"});
    }
    static std::string slurp(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir, home, script, oldCwd;
    std::string oldHome;
    LogCapture log;
};

TEST_F(DesktopOpenerTest, ShellMetacharactersArriveAsOneArgumentAndRunNothing) {
    DesktopDevice& device = installOpener(script.string());
    ASSERT_TRUE(Device::openURL("https://e.com/?q=$(touch X);rm -rf ~"));
    EXPECT_EQ(device.waitForOpeners(), 1);

    EXPECT_EQ(slurp(dir / "count"), "1");
    EXPECT_EQ(slurp(dir / "arg1"), "https://e.com/?q=$(touch%20X);rm%20-rf%20~");
    EXPECT_FALSE(fs::exists(dir / "X"));
    EXPECT_FALSE(fs::exists(home / "X"));
    EXPECT_EQ(slurp(home / "keep"), "still here");
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(DesktopOpenerTest, BacktickAndQuoteAddressArrivesWhole) {
    DesktopDevice& device = installOpener(script.string());
    ASSERT_TRUE(Device::openURL("https://e.com/'`touch X`';touch${IFS}X&&touch X"));
    device.waitForOpeners();
    EXPECT_EQ(slurp(dir / "count"), "1");
    EXPECT_EQ(slurp(dir / "arg1"), "https://e.com/'%60touch%20X%60';touch$%7BIFS%7DX&&touch%20X");
    EXPECT_FALSE(fs::exists(dir / "X"));
}

TEST_F(DesktopOpenerTest, RefusedAddressStartsNoOpener) {
    DesktopDevice& device = installOpener(script.string());
    EXPECT_FALSE(Device::openURL("file:///etc/passwd"));
    EXPECT_EQ(device.waitForOpeners(), 0);
    EXPECT_FALSE(fs::exists(dir / "count"));
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(DesktopOpenerTest, MissingOpenerFailsWithOneLine) {
    installOpener((dir / "no-such-opener").string());
    EXPECT_FALSE(Device::openURL("https://e.com"));
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("cannot start the URL opener"), std::string::npos);
}

TEST_F(DesktopOpenerTest, OpenerInheritsNoFilesOfTheGame) {
    int fd = open((dir / "save.db").c_str(), O_CREAT | O_RDWR, 0600);  // no O_CLOEXEC, on purpose
    ASSERT_GE(fd, 3);
    fs::path probe = dir / "probe-fd";
    std::ofstream(probe) << "#!/bin/sh\nif [ -e /proc/$$/fd/" << fd
                         << " ]; then echo open; else echo closed; fi > '" << (dir / "fd-state").string()
                         << "'\n";
    chmod(probe.c_str(), 0700);
    DesktopDevice& device = installOpener(probe.string());
    EXPECT_TRUE(Device::openURL("https://e.com"));
    device.waitForOpeners();
    close(fd);
    EXPECT_EQ(slurp(dir / "fd-state"), "closed\n");
}

TEST_F(DesktopOpenerTest, FailingOpenerIsReportedWhenReaped) {
    fs::path failing = dir / "fail";
    std::ofstream(failing) << "#!/bin/sh\nexit 3\n";
    chmod(failing.c_str(), 0700);
    DesktopDevice& device = installOpener(failing.string());
    EXPECT_TRUE(Device::openURL("https://e.com"));
    EXPECT_EQ(device.waitForOpeners(), 1);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("exited with status 3"), std::string::npos);
}

}  // namespace
