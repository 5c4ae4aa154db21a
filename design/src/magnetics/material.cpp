// A material's curve and loss, and material files. Sources:
//  [B] G. Bertotti, Hysteresis in Magnetism, 1998, ch. 12: the classical eddy-current loss of a
//      lamination, pi^2 t^2 B^2 f^2 / (6 rho delta) per kilogram, and the loss split into a part
//      per cycle (hysteresis) and that eddy part.
#include "kevris/design/material.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "files/file_io.h"
#include "files/json_shape.h"
#include "kevris/design/choice_rules.h"

namespace kevris::design {
namespace {

using Json = nlohmann::ordered_json;
constexpr double kMu0 = 4e-7 * std::numbers::pi;

// ln-ln interpolation in a table of (x, y), x ascending; x within the table.
double LogLog(const std::vector<std::pair<double, double>>& table, double x) {
  // Needs at least two points. The search stops at the first point not below x, or at the last
  // one, so i - 1 and i stay in the table.
  std::size_t i = 1;
  while (i + 1 < table.size() && table[i].first < x) ++i;
  const auto [x0, y0] = table[i - 1];
  const auto [x1, y1] = table[i];
  if (x == x1) return y1;  // a table's own point, exactly
  if (x == x0) return y0;
  // With points (0.5, 1000) and (1, 4000), x = 0.7071 gives t = 0.5 and y = 2000, the geometric
  // mean. The logarithms need positive x and y, which Table enforces.
  const double t = (std::log(x) - std::log(x0)) / (std::log(x1) - std::log(x0));
  return std::exp(std::log(y0) + t * (std::log(y1) - std::log(y0)));
}

// The loss table at its own frequency: ln-ln between points, the nearest end point's loss
// times (B / B_end)^2 outside.
double TableLoss(const Material& m, double b) {
  const auto& table = m.loss;
  // B = 0 gives zero loss here without taking a logarithm. A one-point table is its own front and
  // back, so these two tests answer for it and LogLog never sees fewer than two points.
  if (b <= table.front().first)
    return table.front().second * std::pow(b / table.front().first, 2.0);
  if (b >= table.back().first) return table.back().second * std::pow(b / table.back().first, 2.0);
  return LogLog(table, b);
}

// [B] the classical eddy loss, W/kg.
double EddyLoss(const Material& m, double b, double f) {
  // Millimetres to metres. The three optionals are read unchecked, so the material must have them.
  // For 0.35 mm, 4.7e-7 Ohm m, 7650 kg/m3, 1 T and 50 Hz the result is about 0.14 W/kg.
  const double t = *m.thickness_mm * 1e-3;
  return std::numbers::pi * std::numbers::pi * t * t * b * b * f * f /
         (6.0 * *m.resistivity_ohm_m * *m.density_kg_m3);
}

// The physical range of each number a material file gives: a number outside it is no core
// material's, and would carry an absurd figure through the sheet (a resistivity of 1e-300 Ohm m
// gives an eddy loss of 1e293 W).
struct Range {
  double least, most;
  bool leastExcluded;
};
constexpr Range kFluxDensity_t{0, 3, true};            // no steel or alloy is driven past 2.5 T
constexpr Range kFluxLimit_t{0.01, 2.5, false};        // Fe-Co saturates at 2.4 T, the highest
constexpr Range kRelativePermeability{1, 1e7, false};  // air to ten times supermalloy's 1e6
constexpr Range kLoss_w_kg{0, 1e4, true};
constexpr Range kLossFrequency_hz{1, 1e6, false};
constexpr Range kThickness_mm{0.001, 10, false};       // the thinnest ribbon is 0.018 mm
constexpr Range kResistivity_ohm_m{1e-8, 1e6, false};  // copper's 1.7e-8 to ferrites'
constexpr Range kDensity_kg_m3{1000, 25000, false};
// A name is shown on one line of lists and headings; a source is a citation.
constexpr std::size_t kMostNameCharacters = 100;
constexpr std::size_t kMostSourceCharacters = 1'000'000;

std::size_t Characters(const std::string& utf8) {
  std::size_t count = 0;
  for (const char byte : utf8) count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return count;
}

// Reads a material's members with the checks of a material file.
class MaterialReader {
 public:
  MaterialReader(const Json& json, const std::string& file) : json_(json), file_(file) {}
  [[noreturn]] void Fail(Message why) const {
    throw MaterialError(Message(MessageId::InFile, {file_, std::move(why)}));
  }
  bool Has(const char* key) const { return json_.contains(key) && !json_.at(key).is_null(); }
  double Number(const char* key, const Range& range) const {
    if (!Has(key)) Fail(Message(MessageId::MemberMissing, {key}));
    return InRange(json_.at(key), key, range);
  }
  double InRange(const Json& value, const Message& what, const Range& range) const {
    if (!value.is_number()) Fail(Message(MessageId::MustBeNumber, {what}));
    const double number = value.get<double>();
    const bool low = range.leastExcluded ? !(number > range.least) : !(number >= range.least);
    if (low || !(number <= range.most))
      Fail(Message(range.leastExcluded ? MessageId::OutOfRangeAbove : MessageId::OutOfRangeFromTo,
                   {what, Short(range.least), Short(range.most)}));
    return number;
  }
  std::string Text(const char* key, MessageId notText, MessageId tooLong, std::size_t most) const {
    if (!json_.at(key).is_string()) Fail(Message(notText));
    std::string text = json_.at(key).get<std::string>();
    if (Characters(text) > most) Fail(Message(tooLong, {std::to_string(most)}));
    return text;
  }
  // [[x, y], ...] with x ascending and positive, y positive.
  std::vector<std::pair<double, double>> Table(const char* key, std::size_t fewest, const Range& x,
                                               const Range& y) const {
    const Json& table = json_.at(key);
    if (!table.is_array() || table.size() < fewest)
      Fail(fewest == 1 ? Message(MessageId::ListOfOnePoint, {key})
                       : Message(MessageId::ListOfPoints, {key, std::to_string(fewest)}));
    std::vector<std::pair<double, double>> points;
    for (const Json& point : table) {
      if (!point.is_array() || point.size() != 2) Fail(Message(MessageId::PointShape, {key}));
      const double b = InRange(point[0], Message(MessageId::PointB, {key}), x);
      const double value = InRange(point[1], Message(MessageId::PointValue, {key}), y);
      if (!points.empty() && !(b > points.back().first))
        Fail(Message(MessageId::BNotAscending, {key}));
      points.emplace_back(b, value);
    }
    return points;
  }

 private:
  static std::string Short(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
  }
  const Json& json_;
  const std::string& file_;
};

Material FromJson(const Json& json, const std::string& file) {
  MaterialReader r(json, file);
  if (!json.is_object()) r.Fail(Message(MessageId::MaterialNotObject));
  Material m;
  if (!json.contains("name") || !json["name"].is_string() ||
      json["name"].get<std::string>().empty())
    r.Fail(Message(MessageId::NameNotText));
  m.name = r.Text("name", MessageId::NameNotText, MessageId::NameTooLong, kMostNameCharacters);
  if (json.contains("source"))
    m.source =
        r.Text("source", MessageId::SourceNotText, MessageId::SourceTooLong, kMostSourceCharacters);
  if (!r.Has("permeability")) r.Fail(Message(MessageId::MemberMissing, {"permeability"}));
  m.permeability = r.Table("permeability", 2, kFluxDensity_t, kRelativePermeability);
  for (std::size_t i = 1; i < m.permeability.size(); ++i) {
    const auto [b0, mu0] = m.permeability[i - 1];
    const auto [b1, mu1] = m.permeability[i];
    if (!(b1 / mu1 > b0 / mu0)) r.Fail(Message(MessageId::HMustRise, {std::to_string(b1)}));
  }
  m.bMax_t = r.Number("b_max_t", kFluxLimit_t);
  if (m.bMax_t > m.permeability.back().first) r.Fail(Message(MessageId::BMaxBeyondCurve));
  if (!r.Has("incremental_permeability"))
    r.Fail(Message(MessageId::MemberMissing, {"incremental_permeability"}));
  m.incrementalPermeability = r.Number("incremental_permeability", kRelativePermeability);
  if (r.Has("loss_frequency_hz"))
    m.lossFrequency_hz = r.Number("loss_frequency_hz", kLossFrequency_hz);
  if (r.Has("thickness_mm")) m.thickness_mm = r.Number("thickness_mm", kThickness_mm);
  if (r.Has("resistivity_ohm_m"))
    m.resistivity_ohm_m = r.Number("resistivity_ohm_m", kResistivity_ohm_m);
  if (r.Has("density_kg_m3")) m.density_kg_m3 = r.Number("density_kg_m3", kDensity_kg_m3);
  if (r.Has("loss")) {
    m.loss = r.Table("loss", 1, kFluxDensity_t, kLoss_w_kg);
    if (!m.thickness_mm || !m.resistivity_ohm_m || !m.density_kg_m3)
      r.Fail(Message(MessageId::LossNeedsData));
  }
  return m;
}

Json ToJson(const Material& m) {
  const auto table = [](const std::vector<std::pair<double, double>>& points) {
    Json list = Json::array();
    for (const auto& [x, y] : points) list.push_back({x, y});
    return list;
  };
  Json j;
  j["name"] = m.name;
  j["source"] = m.source.str();
  j["permeability"] = table(m.permeability);
  j["b_max_t"] = m.bMax_t;
  j["incremental_permeability"] = m.incrementalPermeability;
  if (!m.loss.empty()) j["loss"] = table(m.loss);
  j["loss_frequency_hz"] = m.lossFrequency_hz;
  const auto optional = [&](const char* key, const std::optional<double>& value) {
    j[key] = value ? Json(*value) : Json(nullptr);
  };
  optional("thickness_mm", m.thickness_mm);
  optional("resistivity_ohm_m", m.resistivity_ohm_m);
  optional("density_kg_m3", m.density_kg_m3);
  return j;
}

}  // namespace

Material MaterialFromJson(std::string_view text, const std::string& fileName) {
  const std::string name = Printable(fileName);
  if (text.size() > kMaxMaterialFileBytes) throw MaterialError(MaterialTooLargeMessage(fileName));
  if (const auto shape = CheckJsonShape(text); shape && !shape->syntax)
    throw MaterialError(Message(MessageId::InFile, {name, shape->problem}));
  Json json;
  try {
    json = Json::parse(text);
  } catch (const Json::exception& error) {
    std::string reason = error.what();
    if (const std::size_t colon = reason.find(": "); colon != std::string::npos)
      reason = reason.substr(colon + 2);
    throw MaterialError(
        Message(MessageId::InFile, {name, Message(MessageId::NotJson, {Printable(reason)})}));
  }
  return FromJson(json, name);
}

Message MaterialTooLargeMessage(const std::string& name) {
  return Message(MessageId::InFile, {Printable(name), Message(MessageId::MaterialTooLarge)});
}

Material ReadMaterialFile(const std::string& path) {
  try {
    return MaterialFromJson(ReadWholeFile(path, kMaxMaterialFileBytes), path);
  } catch (const FileError& error) {
    throw MaterialError(Message(MessageId::CannotOpenMaterial, {Printable(path), error.message()}));
  } catch (const TooLarge&) {
    throw MaterialError(MaterialTooLargeMessage(path));
  }
}

// A negative indent gives one compact line; zero or more puts members on lines of their own.
std::string MaterialJson(const Material& material, int indent) {
  return ToJson(material).dump(indent);
}

std::string MaterialsJson() {
  Json list = Json::array();
  for (const Material& material : MaterialLibrary()) list.push_back(ToJson(material));
  return list.dump(2) + "\n";
}

std::optional<double> PermeabilityAt(const Material& m, double b_t) {
  const double b = std::fabs(b_t);
  // No extrapolation past the last point, where the curve says nothing; below the first point its
  // permeability is held constant.
  if (b > m.permeability.back().first) return std::nullopt;
  if (b <= m.permeability.front().first) return m.permeability.front().second;
  return LogLog(m.permeability, b);
}

std::optional<double> DifferentialPermeabilityAt(const Material& m, double b_t) {
  const double b = std::fabs(b_t);
  const auto& curve = m.permeability;
  if (b > curve.back().first) return std::nullopt;
  if (b < curve.front().first) return curve.front().second;
  std::size_t i = 0;  // the segment from point i to point i + 1
  while (i + 2 < curve.size() && b >= curve[i + 1].first) ++i;
  const auto [b0, mu0] = curve[i];
  const auto [b1, mu1] = curve[i + 1];
  const double k = std::log(mu1 / mu0) / std::log(b1 / b0);
  // A file's H rises along the curve, so k < 1.
  return *PermeabilityAt(m, b) / (1.0 - k);
}

std::optional<double> FieldAt(const Material& m, double b_t) {
  const std::optional<double> mu = PermeabilityAt(m, b_t);
  if (!mu) return std::nullopt;
  // The sign of B carries over to H, though the permeability is looked up by size: -1 T at a
  // permeability of 1000 gives about -796 A/m.
  return b_t / (kMu0 * *mu);
}

// Needs a loss table, with its thickness, resistivity and density. The part per cycle grows with f
// and the eddy part with f squared: 1 W/kg at 50 Hz, of which 0.2 is eddy, becomes 0.8 * 2 + 0.2 *
// 4 = 2.4 W/kg at 100 Hz.
double LossAt(const Material& m, double b_t, double frequency_hz) {
  const double b = std::fabs(b_t), f0 = m.lossFrequency_hz, ratio = frequency_hz / f0;
  const double eddy = EddyLoss(m, b, f0);
  // Where the computed eddy loss exceeds the table's, the part per cycle is held at zero rather
  // than going negative.
  return std::max(TableLoss(m, b) - eddy, 0.0) * ratio + eddy * ratio * ratio;
}

}  // namespace kevris::design
