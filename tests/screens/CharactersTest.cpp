// Character selection: the page of the chosen character, the status lines of
// available, open and closed challenge characters, choosing a character and
// starting a challenge from its card.
#include "input/DirectionSwipe.h"
#include "platform/Widgets.h"
#include "screens/SkinButton.h"
#include "screens/SkinsGenerator.h"
#include "tests/screens/ScreensFixture.h"

namespace slidecoop::testing {
namespace {

class CharacterScreen : public ScreensTest {
protected:
    SkinsGenerator& pages() { return *ui().SkinsGenerator; }
    // Looks through the page now shown and no other, so a test must turn to the right page first.
    // An absent id throws, which fails the test with the number in the message and spares callers
    // a check for an empty result.
    SkinButton& Card(int id) {
        for (auto& b : pages().Buttons())
            if (b->ID() == id) return *b;
        throw std::runtime_error("character " + std::to_string(id) + " is not on the page");
    }
};

// Pages count from 0 with eight characters each, so the page is (currentSkin - 1) / 8: character 8
// is on page 0, 9 on page 1 and 24 on page 2. The two flags say whether the arrows can be pressed.
struct CharacterPageCase {
    int currentSkin;
    int page;
    bool previous;
    bool next;
};

class CharacterPages : public CharacterScreen, public ::testing::WithParamInterface<CharacterPageCase> {};

TEST_P(CharacterPages, OpensOnThePageOfTheChosenCharacter) {
    const auto& c = GetParam();
    Launch(Returning("@last-level^22@current-skin^" + std::to_string(c.currentSkin) + "@skin-available-" +
                     std::to_string(c.currentSkin) + "^True"));
    ui().OnShowCharactersButtonClick(true);
    EXPECT_EQ(pages().CurrentSection(), c.page);
    // Asserted because the loop and the background check below index into the list. On page 1 the
    // ids must run from 9 to 16, in card order.
    ASSERT_EQ(pages().Buttons().size(), 8u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(pages().Buttons()[i]->ID(), c.page * 8 + i + 1);
    EXPECT_EQ(pages().m_previousSectionButton->interactable, c.previous);
    EXPECT_EQ(pages().m_nextSectionButton->interactable, c.next);
    // The card in the fifth place of any page has the fifth background.
    EXPECT_EQ(pages().Buttons()[4]->m_image->sprite, "_Sprites/SkinBg_5");
}

// The rows sit on the page borders. Character 24 closes the third and last page, which is why its
// next arrow is off, while both arrows work on the middle page.
INSTANTIATE_TEST_SUITE_P(Pages, CharacterPages,
                         ::testing::Values(CharacterPageCase{1, 0, false, true}, CharacterPageCase{8, 0, false, true},
                                           CharacterPageCase{9, 1, true, true}, CharacterPageCase{24, 2, true, false}));

// pressable covers choosing an available character as well as starting an open challenge; selected
// is the separate mark on the card of the current character.
struct StatusCase {
    int id;
    const char* status;
    const char* picture;  // "" for none
    bool pressable;
    bool selected;
};

std::ostream& operator<<(std::ostream& os, const StatusCase& c) { return os << "character " << c.id; }

class CharacterStatus : public CharacterScreen, public ::testing::WithParamInterface<StatusCase> {};

// With 32 levels counted, challenge 3 (character 6) is open and challenge 4
// (character 7) waits for level 41; character 5 has been won already.
TEST_P(CharacterStatus, ShowsWhatTheCharacterNeeds) {
    const auto& c = GetParam();
    Launch(Returning("@last-level^22@current-skin^2@skin-available-5^True"), 32);
    ui().OnShowCharactersButtonClick(true);
    auto& card = Card(c.id);
    EXPECT_EQ(card.m_status->text, c.status);
    EXPECT_EQ(card.m_icon->sprite, c.picture);
    EXPECT_EQ(card.m_button->interactable, c.pressable);
    EXPECT_EQ(card.m_selectedIcon->activeSelf(), c.selected);
}

// Closed characters differ in three ways at once: the status names a level, the picture ends in _3
// instead of _1, and the button is off. Character 5 would offer a challenge, but its stored
// "skin-available-5" makes it Available. Character 2 alone is marked, matching current-skin.
INSTANTIATE_TEST_SUITE_P(Status, CharacterStatus,
                         ::testing::Values(StatusCase{1, "Available", "_Skins/Char_1_1", true, false},
                                           StatusCase{2, "Selected", "_Skins/Char_2_1", true, true},
                                           StatusCase{3, "Available", "_Skins/Char_3_1", true, false},
                                           StatusCase{5, "Available", "_Skins/Char_5_1", true, false},
                                           StatusCase{6, "Play challenge", "_Skins/Char_6_1", true, false},
                                           StatusCase{7, "Level 40", "_Skins/Char_7_3", false, false},
                                           StatusCase{8, "Level 50", "_Skins/Char_8_3", false, false}));

// Launched without a level count, unlike the status test, so no card may still show a level to
// wait for. Ids 1 to 3 are skipped because they have no challenge. The button list is fetched
// again for each page, as pressing Next changes which cards are shown.
TEST_F(CharacterScreen, WithEveryLevelOpenEveryChallengeCharacterCanBePlayed) {
    Launch(Returning("@last-level^22"));
    ui().OnShowCharactersButtonClick(true);
    for (int page = 0; page < 3; ++page) {
        for (auto& card : pages().Buttons()) {
            if (card->ID() < 4) continue;
            EXPECT_EQ(card->m_status->text, "Play challenge") << card->ID();
            EXPECT_TRUE(card->m_button->interactable) << card->ID();
        }
        // There is no press on the last page, where Next is disabled and the assertion would fail.
        if (page < 2) {
            ASSERT_TRUE(ButtonAt("CharactersScreen/Window/Next").Press());
        }
    }
}

TEST_F(CharacterScreen, ChoosingACharacterTakesItAndMovesTheMarkWithoutClosing) {
    Launch(Returning("@last-level^22"));
    ui().OnShowCharactersButtonClick(true);
    // Confirms that the mark starts on character 1; without this, finding it absent there later
    // would prove nothing.
    ASSERT_TRUE(Card(1).m_selectedIcon->activeSelf());
    ASSERT_TRUE(Card(2).m_button->Press());
    EXPECT_EQ(save().GetString("current-skin"), "2");
    auto& swipe = *manager().DirectionSwipe;
    // The choice reaches the swipe component at once: the front picture ends in _1 and the back
    // one in _2. The piece on the board changes too, without a reload of the level.
    EXPECT_EQ(swipe.playerFront(), "_Skins/Char_2_1");
    EXPECT_EQ(swipe.playerBack(), "_Skins/Char_2_2");
    EXPECT_EQ(swipe.PlayerImage->sprite, "_Skins/Char_2_1") << "facing Right";
    EXPECT_TRUE(Card(2).m_selectedIcon->activeSelf());
    EXPECT_EQ(Card(2).m_status->text, "Selected");
    EXPECT_FALSE(Card(1).m_selectedIcon->activeSelf());
    EXPECT_EQ(Card(1).m_status->text, "Available");
    EXPECT_TRUE(Find("CharactersScreen").activeSelf());
}

TEST_F(CharacterScreen, AnOpenChallengeCharacterStartsItsChallengeAndClosesTheScreen) {
    Launch(Returning("@last-level^22"));
    ui().OnShowCharactersButtonClick(true);
    // A character's challenge number is its id minus 3, so card 5 starts challenge 2, and
    // CurrentLevelIndex then holds that number while IsChallengeNow tells it from an ordinary
    // level 2.
    ASSERT_TRUE(Card(5).m_button->Press());  // challenge 2
    EXPECT_TRUE(manager().IsChallengeNow);
    EXPECT_EQ(manager().LevelGenerator->CurrentLevelIndex(), 2);
    EXPECT_FALSE(Find("CharactersScreen").activeSelf());
    EXPECT_EQ(save().GetInt("current-skin"), 1) << "playing for a character does not choose it";
}

}  // namespace
}  // namespace slidecoop::testing
