/*
 * Checks where the cursor ends below the banner: the 86-character title takes two rows, so the
 * menu fills rows 3 to 5.
 */
#include "drawing/menu_banner.h"

#include <gtest/gtest.h>

#include <string>

#include "device/canvas.h"

namespace sarvelina {
namespace {

TEST(MenuBanner, LongTitleWrapsAndMenuFollowsOnRowThree) {
  Canvas canvas;
  canvas.setColours(7);
  const std::string title = std::string(19, ' ') + "Analizador de Amplificadores Sarvelina" + std::string(29, ' ');
  ASSERT_EQ(title.size(), 86u);
  showMenuBanner(canvas, title);
  EXPECT_EQ(canvas.foreground(), 11);
  EXPECT_EQ(canvas.cursor().row, 6);
  EXPECT_EQ(canvas.cursor().column, 1);

  // These 77 characters fit one row, so the cursor ends a row higher.
  showMenuBanner(canvas, std::string(28, ' ') + "Circuito de Continua" + std::string(29, ' '));
  EXPECT_EQ(canvas.cursor().row, 5);
  EXPECT_EQ(canvas.cursor().column, 1);
}

}  // namespace
}  // namespace sarvelina
