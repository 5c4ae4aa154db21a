// materials: the core material library, each grade with its curve's reach, limit and sources.
#include "commands.h"
#include "io.h"
#include "kevris/design/material.h"
#include "text_format.h"

namespace kevris::cli {

// Writes the library as one JSON text or as a few lines for each grade; what is still buffered
// goes out with the Flush before each return.
int RunMaterials(const Options& options) {
  Output& out = StandardOutput();
  if (options.json) {
    out.Write(design::MaterialsJson());
    out.Flush();
    return kExitSuccess;
  }
  out.Write("Core materials (amplitude permeability at 50 Hz against peak flux density)\n");
  for (const design::Material& m : design::MaterialLibrary()) {
    // The curve's two ends give its reach, so a grade needs at least one point here. Each pair
    // holds the flux density first and the permeability second.
    const auto [bFirst, muFirst] = m.permeability.front();
    const auto [bLast, muLast] = m.permeability.back();
    out.Write(
        PrintfText("\n%s%s\n  mu_r %g at %g T ... %g at %g T; B max %g T; incremental mu %g\n",
                   m.name.c_str(), m.name == design::kDefaultMaterial ? " (the default)" : "",
                   muFirst, bFirst, muLast, bLast, m.bMax_t, m.incrementalPermeability));
    // The table may be empty, and back() is called only when it isn't.
    if (m.loss.empty())
      out.Write("  no loss table\n");
    else
      out.Write(PrintfText("  loss %g W/kg at %g T, %g Hz (%zu points)\n", m.loss.back().second,
                           m.loss.back().first, m.lossFrequency_hz, m.loss.size()));
    out.Write("  " + m.source.str() + "\n");
  }
  out.Flush();
  return kExitSuccess;
}

}  // namespace kevris::cli
