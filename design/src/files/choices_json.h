// The circuit inputs under the JSON keys that design files and the sheet share.
#pragma once

#include <nlohmann/json.hpp>

#include "files/json_optional.h"
#include "kevris/design/choice_rules.h"
#include "kevris/design/circuit.h"

namespace kevris::design {

// Everything but the core and the plate resistance, which the two write each their own way.
inline void PutChoices(nlohmann::ordered_json& j, const DesignChoices& in) {
  j["arrangement"] = ArrangementName(in.arrangement);
  j["grade"] = in.grade;
  // The material: a library grade's name, a material file's whole content (so the design opens
  // elsewhere), or nothing beside mu_r for a constant permeability.
  if (in.materialKind == DesignChoices::MaterialKind::Library)
    j["material"] = in.materialName;
  else if (in.materialKind == DesignChoices::MaterialKind::File && in.materialFile)
    j["material"] = nlohmann::ordered_json::parse(MaterialJson(*in.materialFile, -1));
  for (const ChoiceRow& figure : ChoiceRows())
    if (figure.member != nullptr) j[std::string(figure.key)] = in.*figure.member;
}

// The plan and the as-built inputs (sheet: every key, null where not given; design files: only
// those given, so a design that uses none of them reads as before).
inline void PutAsBuiltInputs(nlohmann::ordered_json& j, const DesignChoices& in, bool every) {
  const auto put = [&](const char* key, nlohmann::ordered_json value) {
    if (every || !value.is_null()) j[key] = std::move(value);
  };
  put("plan", in.plan.empty() ? nlohmann::ordered_json(nullptr)
                              : nlohmann::ordered_json(PlanText(in.plan)));
  if (every || in.secondaryParallel)
    j["secondary_sections"] = in.secondaryParallel ? "parallel" : "series";
  for (const ChoiceRow& whole : ChoiceRows())
    if (whole.wholeMember != nullptr)
      put(std::string(whole.key).c_str(), OrNull(in.*whole.wholeMember));
  if (every || !in.taps_ohm.empty()) j["taps_ohm"] = in.taps_ohm;
  if (every || !in.ampPoles_hz.empty()) j["amp_poles_hz"] = in.ampPoles_hz;
  if (every || !in.ampLfPoles_hz.empty()) j["amp_lf_poles_hz"] = in.ampLfPoles_hz;
  if (in.band)
    j["band"] = {{"from_hz", in.band->from_hz}, {"to_hz", in.band->to_hz}, {"db", in.band->db}};
  else if (every)
    j["band"] = nullptr;
  for (const char* key :
       {"primary_wire_mm", "secondary_wire_mm", "core_loss_resistance_ohm", "ultralinear_percent",
        "b_max_t", "joint_gap_mm", "gap_mm", "feedback_db"}) {
    put(key, OrNull(ValueOf(in, *ChoiceOfKey(key))));
  }
  if (every || in.singleEnded) j["single_ended"] = in.singleEnded;
  if (every || in.pushPullClass != PushPullClass::A) j["class"] = ClassName(in.pushPullClass);
}

}  // namespace kevris::design
