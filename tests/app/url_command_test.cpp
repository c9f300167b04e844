// The URL command grammar: how a URL is taken apart, what each command does for trusted and
// untrusted senders, the four-URL limit, and the classification dump's file handling.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/url_command.h"
#include "app_shell_fixture.h"
#include "festive_hud/hud_festive_state.h"
#include "platform/apple_event.h"
#include "settings_ui/settings_ui_state.h"
#include "support/temp_path.h"
#include "switcher/switcher_controller.h"
#include "windows/window_manager.h"

namespace quillmar::testing {
namespace {

using Effect = UrlCommandOutcome::Effect;

TEST(UrlCommandParse, HostAndPathArePercentDecodedThenLowerCased) {
    struct Case {
        const char* url;
        const char* command;
        const char* argument;
    } cases[] = {
        {"quillmar://space/toggle", "space", "toggle"},
        {"QUILLMAR://QA/ON", "qa", "on"},
        {"quillmar://preview", "preview", ""},
        {"quillmar://space//toggle//", "space", "toggle"},
        {"quillmar://user:secret@toggle:8080/x", "toggle", "x"},   // no user info, no port
        {"quillmar://%53ettings/%41bout", "settings", "about"},   // decoded first, then lowered
        {"quillmar://%C3%84nderung/%C3%9C", "\xC3\xA4nderung", "\xC3\xBC"},  // full Unicode lowering
        {"quillmar:///toggle", "", "toggle"},                     // no host: the empty command
    };
    for (const auto& c : cases) {
        auto parsed = UrlCommand::parse(c.url);
        ASSERT_TRUE(parsed) << c.url;
        EXPECT_EQ(parsed->scheme, "quillmar") << c.url;
        EXPECT_EQ(parsed->command, c.command) << c.url;
        EXPECT_EQ(parsed->argument, c.argument) << c.url;
    }
    for (const char* bad : {"", "no scheme here", "quillmar://a b", "quillmar://[zz", "://x"})
        EXPECT_FALSE(UrlCommand::parse(bad)) << bad;
}

TEST(UrlCommandParse, QueryItemsSplitAtAmpersandAndFirstEquals) {
    auto p = UrlCommand::parse("quillmar://settings?x=1&tab=Key%73&tab=about&flag&eq=a=b&plus=a+b");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->firstQueryValue("tab"), "Keys");  // the first one, decoded, case kept
    EXPECT_EQ(p->firstQueryValue("eq"), "a=b");
    EXPECT_EQ(p->firstQueryValue("plus"), "a+b");
    EXPECT_FALSE(p->firstQueryValue("flag"));  // no "=": no value
    EXPECT_FALSE(p->firstQueryValue("missing"));
    EXPECT_EQ(UrlCommand::parse("quillmar://settings?tab=")->firstQueryValue("tab"), "");
}

class UrlGrammarTest : public AppShellTest {
protected:
    void SetUp() override {
        AppShellTest::SetUp();
        addWindow(addApp("Inkwell", "com.example.inkwell"), "notes.md");
        start();
        delegate().urlCommandHandled.connect([this](const UrlCommandOutcome& o) { outcomes.push_back(o); }).store(bag);
    }

    Effect run(const std::string& url, bool trusted = true) {
        outcomes.clear();
        delegate().handleURLCommand(url, trusted);
        EXPECT_EQ(outcomes.size(), 1u);
        return outcomes.empty() ? Effect::malformed : outcomes.back().effect;
    }

    SettingsTab tab() { return SettingsUIState::shared().activeTab.get(); }

    std::vector<UrlCommandOutcome> outcomes;
    runtime::SubscriptionBag bag;
};

TEST_F(UrlGrammarTest, SettingsTabsOpenForAnySender) {
    const int before = delegate().settingsWindowRequests();
    EXPECT_EQ(run("quillmar://settings?tab=shortcuts", false), Effect::ran);
    EXPECT_EQ(tab(), SettingsTab::shortcuts);
    EXPECT_EQ(run("quillmar://settings/about", false), Effect::ran);
    EXPECT_EQ(tab(), SettingsTab::about);
    // An empty value still wins over the argument and selects nothing new.
    EXPECT_EQ(run("quillmar://settings/trackpad?tab=", false), Effect::ran);
    EXPECT_EQ(tab(), SettingsTab::about);
    EXPECT_EQ(run("quillmar://keys", false), Effect::ran);
    EXPECT_EQ(tab(), SettingsTab::shortcuts);
    EXPECT_EQ(run("quillmar://Support", false), Effect::ran);
    EXPECT_EQ(tab(), SettingsTab::about);
    EXPECT_EQ(run("quillmar://switching", false), Effect::ran);
    EXPECT_EQ(tab(), SettingsTab::switching);
    EXPECT_EQ(delegate().settingsWindowRequests(), before + 6);
}

TEST_F(UrlGrammarTest, UntrustedSendersChangeNothing) {
    const int writes = defaults().writeCount();
    for (const char* url : {"quillmar://toggle", "quillmar://disable", "quillmar://qa/on", "quillmar://mode/apps",
                            "quillmar://fingers/3", "quillmar://layout/vertical", "quillmar://space/toggle",
                            "quillmar://christmas", "quillmar://toggle-game-pause", "quillmar://pause-current-app"})
        EXPECT_EQ(run(url, false), Effect::refusedUntrusted) << url;
    EXPECT_EQ(defaults().writeCount(), writes);
    EXPECT_TRUE(settings().isEnabled.get());
    EXPECT_FALSE(settings().qaModeEnabled.get());
    EXPECT_FALSE(HUDFestiveState::shared().qaShowChristmasPerimeter.get());
}

TEST_F(UrlGrammarTest, TrustedCommandsChangeAndPersistTheirSetting) {
    EXPECT_EQ(run("quillmar://toggle"), Effect::ran);
    EXPECT_FALSE(settings().isEnabled.get());
    EXPECT_EQ(run("quillmar://enable"), Effect::ran);
    EXPECT_TRUE(settings().isEnabled.get());
    EXPECT_EQ(run("quillmar://pause"), Effect::ran);
    EXPECT_FALSE(defaults().boolForKey("isEnabled"));

    EXPECT_EQ(run("quillmar://mode/apps-only"), Effect::ran);
    EXPECT_EQ(defaults().stringForKey("switcherMode"), "appsOnly");
    EXPECT_EQ(run("quillmar://mode/current"), Effect::ran);
    EXPECT_EQ(settings().switcherMode.get(), SwitcherMode::activeAppWindows);

    EXPECT_EQ(run("quillmar://layout/toggle"), Effect::ran);
    EXPECT_EQ(settings().switchBarStyle.get(), SwitchBarStyle::vertical);
    EXPECT_EQ(run("quillmar://layout/sideways"), Effect::unknownArgument);
    EXPECT_EQ(settings().switchBarStyle.get(), SwitchBarStyle::vertical);

    EXPECT_EQ(run("quillmar://space/toggle"), Effect::ran);
    EXPECT_TRUE(defaults().boolForKey("currentSpaceOnly"));
    EXPECT_EQ(run("quillmar://toggle-game-pause"), Effect::ran);
    EXPECT_FALSE(defaults().boolForKey("pauseInGames"));

    EXPECT_EQ(run("quillmar://slide/immediate"), Effect::ran);
    EXPECT_EQ(settings().triggerStyle.get(), TriggerStyle::immediateHorizontalSlide);
    EXPECT_EQ(run("quillmar://nonsense"), Effect::unknownCommand);
    EXPECT_EQ(run("quillmar://"), Effect::unknownCommand);  // the empty command
    EXPECT_EQ(run("https://toggle"), Effect::otherScheme);
}

TEST_F(UrlGrammarTest, FingerCommandsLeaveTheTopEdgeTriggerFirst) {
    EXPECT_EQ(run("quillmar://fingers/top-edge"), Effect::ran);
    EXPECT_EQ(settings().triggerStyle.get(), TriggerStyle::topEdgeTwoFinger);
    const int writes = defaults().writeCount();
    EXPECT_EQ(run("quillmar://gesture/three"), Effect::ran);
    EXPECT_EQ(settings().triggerStyle.get(), TriggerStyle::holdAndSlide);
    EXPECT_EQ(settings().fingerCount.get(), 3);
    EXPECT_EQ(defaults().writeCount(), writes + 2);  // the trigger and the count, once each
    EXPECT_EQ(run("quillmar://fingers/auto"), Effect::ran);
    EXPECT_EQ(settings().fingerCount.get(), 0);
}

TEST_F(UrlGrammarTest, QAModeAndChristmas) {
    EXPECT_EQ(run("quillmar://QA/ON"), Effect::ran);
    EXPECT_TRUE(settings().qaModeEnabled.get());
    EXPECT_EQ(run("quillmar://qa/toggle"), Effect::ran);
    EXPECT_FALSE(settings().qaModeEnabled.get());
    EXPECT_EQ(run("quillmar://qa/maybe"), Effect::unknownArgument);

    settings().holidaySparkle = false;
    EXPECT_EQ(run("quillmar://christmas/off"), Effect::ran);
    EXPECT_TRUE(settings().holidaySparkle.get());
    EXPECT_FALSE(settings().qaModeEnabled.get());  // "off" does not switch QA mode on
    EXPECT_TRUE(SwitcherController::shared().isVisible.get());  // previewed

    EXPECT_EQ(run("quillmar://christmas"), Effect::ran);
    EXPECT_TRUE(settings().qaModeEnabled.get());
    EXPECT_TRUE(HUDFestiveState::shared().qaShowChristmasPerimeter.get());
}

TEST_F(UrlGrammarTest, AppearanceAlwaysPreviews) {
    SwitcherController::shared().dismissHUD(true);
    EXPECT_EQ(run("quillmar://appearance/light"), Effect::ran);
    EXPECT_EQ(settings().hudAppearance.get(), HUDAppearanceStyle::lightGlass);
    EXPECT_TRUE(SwitcherController::shared().isVisible.get());
    SwitcherController::shared().dismissHUD(true);
    EXPECT_EQ(run("quillmar://appearance/purple"), Effect::unknownArgument);
    EXPECT_EQ(settings().hudAppearance.get(), HUDAppearanceStyle::lightGlass);
    EXPECT_TRUE(SwitcherController::shared().isVisible.get());
}

TEST_F(UrlGrammarTest, ADeliveryRunsAtMostFourURLsWithOneTrustDecision) {
    outcomes.clear();
    const auto event = platform::AppleEvent::fromSender(300, std::nullopt);  // Quillmar itself
    app->deliverURLs({"quillmar://space/on", "mailto:someone@example.com", "quillmar://layout/list", "not a url",
                      "quillmar://toggle"},
                     event);
    ASSERT_EQ(outcomes.size(), 5u);
    EXPECT_EQ(outcomes[0].effect, Effect::ran);
    EXPECT_TRUE(outcomes[0].trusted);
    EXPECT_EQ(outcomes[1].effect, Effect::otherScheme);
    EXPECT_EQ(outcomes[2].effect, Effect::ran);
    EXPECT_EQ(outcomes[3].effect, Effect::malformed);
    EXPECT_EQ(outcomes[4].effect, Effect::beyondLimit);
    EXPECT_TRUE(settings().isEnabled.get());  // the fifth did not run
    EXPECT_TRUE(delegate().didReceiveURLBeforeFinishLaunching());
}

// ---- The classification dump ------------------------------------------------------------------------

class ClassificationDumpFileTest : public UrlGrammarTest {
protected:
    void SetUp() override {
        UrlGrammarTest::SetUp();
        dir = uniqueTempPath("dump");
        std::filesystem::create_directories(dir);
        target = dir / "targets.txt";
        delegate().setDumpPath(target.string());
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        UrlGrammarTest::TearDown();
    }
    std::filesystem::path dir, target;
};

TEST_F(ClassificationDumpFileTest, WrittenOnlyInQAModeWithMode0600) {
    EXPECT_EQ(run("quillmar://qa/dump-targets"), Effect::notApplicable);
    EXPECT_FALSE(std::filesystem::exists(target));

    run("quillmar://qa/on");
    EXPECT_EQ(run("quillmar://qa/dump-targets", false), Effect::refusedUntrusted);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(run("quillmar://qa/dump-targets"), Effect::ran);
    struct stat st {};
    ASSERT_EQ(::lstat(target.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::ifstream in(target);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, WindowManager::shared().qaDumpClassification(settings().switcherMode.get()));
    // Nothing is left behind beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

TEST_F(ClassificationDumpFileTest, APlantedSymlinkIsReplacedNotFollowed) {
    const auto victim = dir / "victim.txt";
    { std::ofstream(victim) << "precious"; }
    std::filesystem::create_symlink(victim, target);
    run("quillmar://qa/on");
    run("quillmar://qa/dump-targets");
    EXPECT_FALSE(std::filesystem::is_symlink(target));
    std::ifstream in(victim);
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, "precious");
}

TEST_F(ClassificationDumpFileTest, AFailedWriteLeavesNoTemporaryFile) {
    // The target is a non-empty directory: the rename fails, and the outcome says so.
    std::filesystem::create_directories(target / "inside");
    run("quillmar://qa/on");
    EXPECT_EQ(run("quillmar://qa/dump-targets"), Effect::failed);
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

}  // namespace
}  // namespace quillmar::testing
