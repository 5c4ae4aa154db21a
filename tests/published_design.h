// A published KT88 push-pull design, as kevris-cli options: a 44 mm tongue, 62 mm stack,
// 22 x 66 mm window and 3 mm cheeks; 2320:51 turns of 0.355 and 1.06 mm wire, plan
// P S P S P S P S P with the four secondaries in parallel; 75 W from 25 Hz at 1.6 T, 8 kOhm into
// 3.9 Ohm, plate resistance 5 kOhm.
#pragma once

#include <string>
#include <vector>

namespace kevris::testing {

// clang-format off
inline const std::vector<std::string> kPublishedKt88 = {
    "--power", "75", "--frequency", "25", "--steel-fill", "0,95", "--copper-fill", "0,25",
    "--flux-density", "1,6", "--valve-load", "8000", "--load", "3,9", "--parallel", "1",
    "--plate-resistance", "5000", "--tongue", "44", "--stack", "62", "--window-width", "22",
    "--window-height", "66", "--cheek", "3", "--plan", "P S P S P S P S P",
    "--secondary-sections", "parallel", "--primary-turns", "2320", "--secondary-turns", "51",
    "--primary-wire", "0.355", "--secondary-wire", "1.06"};
// clang-format on

}  // namespace kevris::testing
