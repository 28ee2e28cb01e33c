#include "SorvikCore/Resources.hpp"
#include "SorvikTestSupport/FixtureBuilder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <system_error>

namespace sorvik {
namespace {

std::errc readFailure(const std::string& path, std::size_t limit) {
    try {
        resources::readRegularFile(path, limit);
    } catch (const std::system_error& error) {
        return static_cast<std::errc>(error.code().value());
    }
    ADD_FAILURE() << "read " << path;
    return {};
}

TEST(ResourcesTests, ReadsARegularFileUpToItsLimit) {
    FixtureBuilder fixture("resources");
    const auto path = fixture.file("ten", 10).string();
    EXPECT_EQ(resources::readRegularFile(path, 10), std::string(10, 'Z'));
    EXPECT_EQ(readFailure(path, 9), std::errc::file_too_large);
}

TEST(ResourcesTests, RefusesWhatIsNotARegularFileWithoutWaiting) {
    FixtureBuilder fixture("resources");
    const auto fifo = fixture.path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(readFailure(fifo, 100), std::errc::invalid_argument);
    EXPECT_EQ(readFailure(fixture.directory("folder").string(), 100), std::errc::invalid_argument);
    EXPECT_EQ(readFailure("/dev/zero", 100), std::errc::invalid_argument);
    fixture.symbolicLink("link", fixture.file("target", 1).string());
    EXPECT_EQ(readFailure(fixture.path("link"), 100), std::errc::too_many_symbolic_link_levels);
}

} // namespace
} // namespace sorvik
