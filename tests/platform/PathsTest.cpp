#include "platform/storage/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {
// Puts an environment variable back as it was, whatever the test did to it.
class EnvRestorer {
  public:
    explicit EnvRestorer(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~EnvRestorer() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};
} // namespace

TEST(Paths, DefaultSaveDirFollowsXdgDataHome) {
    EnvRestorer xdg("XDG_DATA_HOME"), home("HOME");
    setenv("HOME", "/home/player", 1);
    struct Case {
        const char* xdg;
        const char* expected;
    };
    for (Case c :
         {Case{"/data/xdg", "/data/xdg/mergefront"}, Case{"", "/home/player/.local/share/mergefront"},
          Case{"relative/dir", "/home/player/.local/share/mergefront"},
          Case{nullptr, "/home/player/.local/share/mergefront"}}) {
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(mf::DefaultSaveDir(), c.expected) << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)");
    }
}

// Run from the build folder (as the tests are), the game reads the build's assets and the
// source tree's data unless the environment names other folders.
TEST(Paths, GameFilesComeFromTheBuildUnlessTheEnvironmentSaysOtherwise) {
    EnvRestorer assets("MERGEFRONT_ASSETS"), data("MERGEFRONT_DATA");
    struct Case {
        const char* name;
        std::string (*dir)();
        std::string build;
    };
    for (const Case& c : {Case{"MERGEFRONT_ASSETS", mf::AssetDir, MF_ASSET_DIR},
                          Case{"MERGEFRONT_DATA", mf::DataDir, MF_DATA_DIR}}) {
        SCOPED_TRACE(c.name);
        unsetenv(c.name);
        EXPECT_EQ(c.dir(), c.build);
        setenv(c.name, "", 1);
        EXPECT_EQ(c.dir(), c.build);
        setenv(c.name, "/opt/elsewhere", 1);
        EXPECT_EQ(c.dir(), "/opt/elsewhere");
    }
}
