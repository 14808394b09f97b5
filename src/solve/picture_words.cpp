/*
 * Holds one constant table of words for each language and picks among them by language, region or
 * unit. The tables last as long as the program, so the references and views taken from them stay
 * valid. valueText is the one function here that builds a new string.
 */
#include "solve/picture_words.h"

namespace sarvelina::solve {

namespace {

// Filled by position: the order must be that of PictureWords' 32 fields. All of them are
// string_views, so two swapped lines still compile and merely show the wrong words.
constexpr PictureWords kSpanish = {
    "Rectas de carga y punto Q",
    "Rectas de carga:",
    "recta de carga estática",
    "recta de carga dinámica",
    "punto Q (región activa)",
    "fuera de la región activa",
    "activa",
    "saturación",
    "corte",
    "de",
    "a",
    "valores",
    "escala logarítmica",
    "Corriente de colector en reposo",
    "Tensión colector-emisor en reposo",
    "n.º",
    "región",
    "color: del primer valor (azul) al último (rojo)",
    "Formas de onda para",
    "de pico",
    "Entrada",
    "RE puenteada",
    "RE sin puentear",
    "t / T (periodos)",
    "sin distorsión",
    "recortada",
    "fuera de la región activa: el transistor no amplifica",
    "Respuesta en frecuencia (bajas frecuencias)",
    "f (Hz)",
    "|Av| (dB)",
    "banda media",
    "punto de −3 dB",
};

// Must keep the Spanish table's order entry for entry; a new field needs its text at the same
// place in both.
constexpr PictureWords kEnglish = {
    "Load lines and Q point",
    "Load lines:",
    "static load line",
    "dynamic load line",
    "Q point (active region)",
    "outside the active region",
    "active",
    "saturation",
    "cut-off",
    "from",
    "to",
    "values",
    "logarithmic scale",
    "Quiescent collector current",
    "Quiescent collector-emitter voltage",
    "no.",
    "region",
    "colour: from the first value (blue) to the last (red)",
    "Waveforms for",
    "peak",
    "Input",
    "RE bypassed",
    "RE unbypassed",
    "t / T (periods)",
    "undistorted",
    "clipped",
    "outside the active region: the transistor does not amplify",
    "Frequency response (low frequencies)",
    "f (Hz)",
    "|Av| (dB)",
    "mid-band",
    "−3 dB point",
};

}  // namespace

const PictureWords& pictureWords(const Language language) {
  return language == Language::English ? kEnglish : kSpanish;
}

// Active leaves the switch for the final return, which also gives a value outside the enumerators
// a word.
std::string_view regionWord(const PictureWords& words, const Region region) {
  switch (region) {
    case Region::Saturation:
      return words.saturation;
    case Region::CutOff:
      return words.cutOff;
    case Region::Active:
      break;
  }
  return words.active;
}

// The match is exact, capitals included. An unmatched unit comes back as the caller's own view,
// valid only while the caller's text is.
std::string_view unitSymbol(const std::string_view unit) {
  if (unit == "Ohms") return "Ω";
  if (unit == "uf") return "µF";
  return unit;
}

// A value with an empty unit ends at its number, with no trailing space.
std::string valueText(const std::string_view name, const float value, const std::string_view unit) {
  std::string text = std::string(name) + " = " + shortText(value);
  if (!unit.empty()) text += " " + std::string(unitSymbol(unit));
  return text;
}

}  // namespace sarvelina::solve
