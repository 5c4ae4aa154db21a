// Core materials: the steel (or alloy) a core is stacked from, as a curve and a loss table.
//
// A material file, and `kevris-cli materials --json`, in this format:
//   {"name": "M400-50A", "source": "...",
//    "permeability": [[B_T, mu_r], ...],   amplitude relative permeability at 50 Hz, B ascending
//    "b_max_t": 1.5,                       the flux density the design keeps below
//    "incremental_permeability": 500,      under a quiescent current (single-ended)
//    "loss": [[B_T, W_per_kg], ...],       optional, at loss_frequency_hz
//    "loss_frequency_hz": 50, "thickness_mm": 0.5, "resistivity_ohm_m": 4.2e-7,
//    "density_kg_m3": 7700}
// The curve: ln mu is linear in ln B between points, mu of the first point below it, and no mu
// above the last (the core saturates there). H(B) = B / (mu0 mu(B)).
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kevris/design/message.h"

namespace kevris::design {

// A text many copies share, never changed once made (a material's source, which may be long).
class SharedText {
 public:
  SharedText() : text_(Empty()) {}
  SharedText(std::string text)  // NOLINT: a text is taken where one is given
      : text_(std::make_shared<const std::string>(std::move(text))) {}
  SharedText(const char* text) : SharedText(std::string(text)) {}  // NOLINT
  const std::string& str() const { return *text_; }
  operator const std::string&() const { return *text_; }  // NOLINT
  bool operator==(const SharedText& other) const {
    return text_ == other.text_ || *text_ == *other.text_;
  }

 private:
  static const std::shared_ptr<const std::string>& Empty() {
    static const auto empty = std::make_shared<const std::string>();
    return empty;
  }
  std::shared_ptr<const std::string> text_;
};

struct Material {
  std::string name;
  SharedText source;  // where every number comes from; estimates say so and why
  std::vector<std::pair<double, double>> permeability;  // (B in T, mu_r), B ascending
  double bMax_t = 0;
  double incrementalPermeability = 0;
  std::vector<std::pair<double, double>> loss;  // (B in T, W/kg) at lossFrequency_hz; may be empty
  double lossFrequency_hz = 50;
  std::optional<double> thickness_mm, resistivity_ohm_m, density_kg_m3;
  bool operator==(const Material&) const = default;
};

// A material held by many designs at once (a search keeps thousands): copies share one
// material, which is never changed once made; two are equal when their materials are.
class SharedMaterial {
 public:
  SharedMaterial() = default;
  SharedMaterial(Material material)  // NOLINT: a material is taken where one is given
      : material_(std::make_shared<const Material>(std::move(material))) {}
  explicit operator bool() const { return material_ != nullptr; }
  const Material& operator*() const { return *material_; }
  const Material* operator->() const { return material_.get(); }
  void reset() { material_.reset(); }
  bool operator==(const SharedMaterial& other) const {
    return material_ == other.material_ ||
           (material_ && other.material_ && *material_ == *other.material_);
  }

 private:
  std::shared_ptr<const Material> material_;
};

// A material file that cannot be used; the message names the file.
class MaterialError : public MessageError {
 public:
  using MessageError::MessageError;
};

// The library, each entry with its sources. New designs take kDefaultMaterial.
inline constexpr std::string_view kDefaultMaterial = "M400-50A";
std::span<const Material> MaterialLibrary();
// The library's grades a search on EI laminations takes: the non-oriented grades (EN 10106) and
// the 48 % and 80 % nickel-iron alloys (G. A. V. Sowter, "Soft magnetic materials for audio
// transformers", J. Audio Eng. Soc. 35, 1987: nickel-iron laminations in audio transformers).
// Not M-6, though it is sold as EI laminations: its curve is along the rolling direction, and
// an EI's yokes run across the grain, where the field needed is many times higher. Amorphous and
// nanocrystalline ribbon and the thin high-permeability strip are wound cores.
std::span<const std::string_view> EiLaminationGrades();
const Material* FindMaterial(std::string_view name);

// A material from its JSON text; throws MaterialError "'NAME': why" for a file that breaks the
// rules (too few points, B not ascending and positive, mu not positive, H not rising, b_max_t
// past the last point, no incremental permeability, a number out of range, not JSON).
Material MaterialFromJson(std::string_view text, const std::string& fileName);
// Reads a material file (at most kMaxMaterialFileBytes); a larger one is refused unread, with
// MaterialTooLargeMessage.
constexpr std::size_t kMaxMaterialFileBytes = 1 << 20;
Message MaterialTooLargeMessage(const std::string& name);
Material ReadMaterialFile(const std::string& path);
// One material as JSON (indented by `indent`, no final newline), and the library as a list.
std::string MaterialJson(const Material& material, int indent = 2);
std::string MaterialsJson();

// mu_r at the peak flux density |b|: none above the last point.
std::optional<double> PermeabilityAt(const Material& material, double b_t);
// The differential relative permeability 1 / (mu0 dH/dB) of the same curve at |b|: inside a
// segment of slope k = ln(mu_b / mu_a) / ln(B_b / B_a) it is mu(B) / (1 - k); k = 0 below the
// first point; at a point the segment above it counts, at the last point the one below; none
// above the last point.
std::optional<double> DifferentialPermeabilityAt(const Material& material, double b_t);
// H in A/m at b (the sign of b): none above the last point.
std::optional<double> FieldAt(const Material& material, double b_t);
// W/kg at peak flux density b and frequency f; the material must have a loss table.
double LossAt(const Material& material, double b_t, double frequency_hz);

}  // namespace kevris::design
