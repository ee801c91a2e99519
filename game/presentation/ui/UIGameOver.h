#pragma once
// The game-over screen: shows the score and the high score, keeps the list of the ten newest scores and
// pauses play. It leads only to playing again or to the main menu.

#include <string>

#include "game/presentation/ui/UIScreen.h"

namespace engine {
class Text;
}

namespace floe {

class UIGameOver final : public UIScreen {
  public:
    struct Def {
        engine::Text* scoreText = nullptr;
        engine::Text* highScoreText = nullptr;
        // Put before the numbers, with one space between.
        std::string scoreWord;
        std::string highScoreWord;
    };
    static constexpr size_t kScoreListLength = 10;

    UIGameOver() : UIGameOver(Def{}) {}
    explicit UIGameOver(Def def)
        : UIScreen(UIType::GameOver),
          _scoreText(def.scoreText),
          _highScoreText(def.highScoreText),
          _scoreWord(std::move(def.scoreWord)),
          _highScoreWord(std::move(def.highScoreWord)) {}

    void Display(bool displayUIBackground) override;
    void Hide(bool hideUIBackground) override;
    void SetScoreText();
    void SetHighScoreText();

    engine::Text* ScoreText() const { return _scoreText; }
    engine::Text* HighScoreText() const { return _highScoreText; }
    const std::string& ScoreWord() const { return _scoreWord; }
    const std::string& HighScoreWord() const { return _highScoreWord; }

  private:
    engine::Text* _scoreText;
    engine::Text* _highScoreText;
    std::string _scoreWord;
    std::string _highScoreWord;
};

}  // namespace floe
