// Reachability, memory, vibration, sleep timeout and the command-line overrides.
#include "platform/device/Device.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/device/DesktopDevice.h"
#include "platform/device/FakeDevice.h"

using platform::DesktopDevice;
using platform::Device;
using platform::FakeDevice;
using platform::LogCapture;
using platform::NetworkReachability;

namespace {

// Device holds its backend and overrides in static state shared by the whole test binary, so each
// test resets it on the way in and on the way out; otherwise a forced-offline flag or memory size
// would leak into the next test.
class DeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Log::setStderr(false);
        // The reset comes first because it puts the desktop backend back; after installNew it
        // would throw out the fake just installed.
        Device::reset();
        fake = &Device::installNew<FakeDevice>();
    }
    void TearDown() override {
        Device::reset();
        platform::Log::setStderr(true);
    }
    // Borrowed from Device. Tests that swap the backend use the reference installNew returns and
    // leave this pointer alone from then on.
    FakeDevice* fake = nullptr;
    // Built with the fixture, before SetUp runs, so the counts tests take from it cover SetUp's
    // own calls too.
    LogCapture log;
};

TEST_F(DeviceTest, ReachabilityComesFromTheBackendUnlessForcedOffline) {
    struct Case {
        NetworkReachability backend;
        bool online;
    };
    const std::vector<Case> cases = {
        {NetworkReachability::NotReachable, false},
        {NetworkReachability::ReachableViaCarrierDataNetwork, true},
        {NetworkReachability::ReachableViaLocalAreaNetwork, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toString(c.backend));
        fake->networkReachability = c.backend;
        // The previous pass ended with the override on, and it would hide this case's backend
        // value if it were not cleared here.
        Device::setOfflineOverride(false);
        EXPECT_EQ(Device::internetReachability(), c.backend);
        EXPECT_EQ(Device::isOnline(), c.online);

        Device::setOfflineOverride(true);
        EXPECT_EQ(Device::internetReachability(), NetworkReachability::NotReachable);
        EXPECT_FALSE(Device::isOnline());
    }
}

TEST_F(DeviceTest, OverridesOutliveABackendSwapAndResetClearsThem) {
    Device::setOfflineOverride(true);
    Device::setMemoryOverrideMb(512);
    FakeDevice& other = Device::installNew<FakeDevice>();
    EXPECT_EQ(Device::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(Device::systemMemorySize(), 512);
    // Zero queries shows that the override answers by itself, rather than asking the backend and
    // then replacing its reply.
    EXPECT_EQ(other.memoryQueries, 0);

    Device::reset();
    EXPECT_FALSE(Device::offlineOverride());
    EXPECT_FALSE(Device::memoryOverrideMb().has_value());
    EXPECT_EQ(Device::probeUrl(), Device::kDefaultProbeUrl);
    EXPECT_NE(dynamic_cast<DesktopDevice*>(&Device::backend()), nullptr);
}

TEST_F(DeviceTest, OfflineOverrideWinsOnTheDesktopToo) {
    // Swaps the fake for the desktop backend. The expected value holds whatever network the test
    // machine has, since the override decides.
    Device::reset();
    Device::setOfflineOverride(true);
    EXPECT_EQ(Device::internetReachability(), NetworkReachability::NotReachable);
}

TEST_F(DeviceTest, MemoryOverrideReplacesTheBackendValue) {
    fake->memoryMb = 3072;
    EXPECT_EQ(Device::systemMemorySize(), 3072);
    // The ad switch turns on strictly above 1024: the override reaches both sides of it.
    for (int mb : {1024, 1025, 1}) {
        Device::setMemoryOverrideMb(mb);
        EXPECT_EQ(Device::systemMemorySize(), mb);
    }
    // An empty optional removes the override, and the fake's untouched 3072 shows through again.
    Device::setMemoryOverrideMb(std::nullopt);
    EXPECT_EQ(Device::systemMemorySize(), 3072);
}

TEST_F(DeviceTest, VibrationAndSleepTimeoutReachTheBackend) {
    Device::vibrate();
    Device::vibrate();
    EXPECT_EQ(fake->vibrations, 2);

    EXPECT_EQ(Device::sleepTimeout(), Device::kSystemSetting);
    Device::setSleepTimeout(Device::kNeverSleep);
    EXPECT_EQ(Device::sleepTimeout(), Device::kNeverSleep);
    Device::setSleepTimeout(30);
    // The fake records each set in order, so comparing the whole list also shows that the reads
    // above added no entry.
    EXPECT_EQ(fake->sleepTimeouts, (std::vector<int>{Device::kNeverSleep, 30}));
}

TEST_F(DeviceTest, DesktopVibrationIsOneLogLine) {
    DesktopDevice& desktop = Device::installNew<DesktopDevice>();
    Device::vibrate();
    EXPECT_EQ(desktop.vibrations(), 1);
    EXPECT_EQ(log.count("vibrate"), 1);
    Device::setSleepTimeout(Device::kNeverSleep);
    EXPECT_EQ(Device::sleepTimeout(), Device::kNeverSleep);
}

TEST_F(DeviceTest, ProbeAddressAcceptsOnlyWebAddresses) {
    EXPECT_EQ(Device::probeUrl(), Device::kDefaultProbeUrl);
    EXPECT_TRUE(Device::setProbeUrl("HTTP://127.0.0.1:8080/ping"));
    // The scheme comes back in lower case, with host, port and path kept.
    EXPECT_EQ(Device::probeUrl(), "http://127.0.0.1:8080/ping");
    // A refused address returns false, logs one error and leaves the earlier address in force.
    EXPECT_FALSE(Device::setProbeUrl("file:///etc/hosts"));
    EXPECT_EQ(Device::probeUrl(), "http://127.0.0.1:8080/ping");
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST(DesktopMemoryTest, ReadsMemTotalFromMeminfoText) {
    struct Case {
        const char* text;
        std::optional<int> mb;
    };
    // Kilobytes are divided by 1024 and rounded down: 16318412 / 1024 is about 15935.95, giving
    // 15935. The line may come after others and may lack a final newline. An MB figure is taken as
    // it stands, while other units, words and negative numbers give no value.
    const std::vector<Case> cases = {
        {"MemTotal:       16318412 kB\nMemFree:  1000 kB\n", 15935},
        {"MemFree:  1000 kB\nMemTotal: 1048576 kB", 1024},
        {"MemTotal: 1049600 kB\n", 1025},
        {"MemTotal: 2048 MB\n", 2048},
        {"MemFree:  1000 kB\n", std::nullopt},
        {"MemTotal: lots\n", std::nullopt},
        {"MemTotal: -5 kB\n", std::nullopt},
        {"MemTotal: 512 kB\n", std::nullopt},  // under 1 MB: not a real reading
        {"MemTotal: 5 GB\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DesktopDevice::parseMemTotalMb(c.text), c.mb);
    }
}

TEST(DesktopMemoryTest, MachineMemoryIsPositive) {
    DesktopDevice desktop;
    // The amount differs between machines, so only its sign can be checked. Calling the backend
    // directly also keeps Device's override out of it.
    EXPECT_GT(desktop.systemMemoryMb(), 0);
}

// A made-up interface list for reachabilityOf.
struct FakeInterface {
    const char* name;
    unsigned flags;
    int family;  // 0: no address
};

// Builds the linked list that getifaddrs would return. The nodes point into both vectors, which
// get their full size up front and must not grow afterwards; a copy of this object would still
// link to the original's nodes.
struct InterfaceList {
    explicit InterfaceList(const std::vector<FakeInterface>& list)
        : entries(list.size()), addrs(list.size()) {
        for (size_t i = 0; i < list.size(); ++i) {
            ifaddrs& e = entries[i];
            std::memset(&e, 0, sizeof e);
            e.ifa_name = const_cast<char*>(list[i].name);
            e.ifa_flags = list[i].flags;
            // With family 0 the address pointer stays null, as for a real interface that has no
            // address.
            if (list[i].family != 0) {
                std::memset(&addrs[i], 0, sizeof addrs[i]);
                addrs[i].ss_family = static_cast<sa_family_t>(list[i].family);
                // sockaddr_storage is large and aligned enough for any family, so viewing it as a
                // plain sockaddr to read the family is the usual socket idiom.
                e.ifa_addr = reinterpret_cast<sockaddr*>(&addrs[i]);
            }
            // The last node gets null, which ends the walk.
            e.ifa_next = i + 1 < list.size() ? &entries[i + 1] : nullptr;
        }
    }
    // An empty list has no first element to point at, so null stands for it, as the "none" case
    // needs.
    const ifaddrs* head() const { return entries.empty() ? nullptr : &entries[0]; }
    std::vector<ifaddrs> entries;
    std::vector<sockaddr_storage> addrs;
};

TEST(DesktopReachabilityTest, AnyUpNonLoopbackInterfaceWithAnAddressIsALocalNetwork) {
    constexpr int kPacket = 17;  // AF_PACKET: a link-layer entry, not a network address
    const unsigned up = IFF_UP | IFF_RUNNING;
    struct Case {
        const char* name;
        std::vector<FakeInterface> interfaces;
        NetworkReachability expected;
    };
    // Each negative case lacks one condition: a non-loopback interface, the up flags, or an IP
    // address. "ipv6 only" puts a link-layer entry first, so the search has to go on past an entry
    // that doesn't count.
    const std::vector<Case> cases = {
        {"none", {}, NetworkReachability::NotReachable},
        {"loopback only",
         {{"lo", up | IFF_LOOPBACK, AF_INET}, {"lo", up | IFF_LOOPBACK, AF_INET6}},
         NetworkReachability::NotReachable},
        {"cable down",
         {{"lo", up | IFF_LOOPBACK, AF_INET}, {"eth0", 0, AF_INET}},
         NetworkReachability::NotReachable},
        {"up without address", {{"eth0", up, 0}, {"eth0", up, kPacket}}, NetworkReachability::NotReachable},
        {"ipv4",
         {{"lo", up | IFF_LOOPBACK, AF_INET}, {"eth0", up, AF_INET}},
         NetworkReachability::ReachableViaLocalAreaNetwork},
        {"ipv6 only",
         {{"wlan0", up, kPacket}, {"wlan0", up, AF_INET6}},
         NetworkReachability::ReachableViaLocalAreaNetwork},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A named local, because head() points into it and it must outlive the call below.
        InterfaceList list(c.interfaces);
        EXPECT_EQ(DesktopDevice::reachabilityOf(list.head()), c.expected);
    }
}

}  // namespace
