/*
 * Prints a title from the top left corner, then a fixed table of menu lines, each in the colour
 * its entry gives.
 */
#include "drawing/menu_banner.h"

#include <string_view>

#include "device/canvas.h"
#include "present/text.h"

namespace sarvelina {

namespace {

struct MenuLine {
  int colour;
  std::string_view text;
};

constexpr MenuLine kMenuLines[] = {
    {12, " 1)Ver Cicuito Completo  2)Ver Circuito de Continua 3)Ver Circuito de Alterna"},
    {2, " 4)Ver Recta de Carga    5)Solucion del Circuito    6)Ingresar nuevos Valores"},
    {11, " 7)Valores por defecto   8)Cargar/Grabar Circuito   9)Volver al DOS"},
};

}  // namespace

void showMenuBanner(Canvas& canvas, std::string_view title) {
  locate(canvas, 1, 1);
  printText(canvas, title, true);
  for (const MenuLine& line : kMenuLines) {
    // The colour is not put back afterwards, so the caller is left with 11, the last entry's.
    canvas.setColours(line.colour);
    printText(canvas, line.text, true);
  }
}

}  // namespace sarvelina
