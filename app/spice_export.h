// File > Export SPICE model: the design's equivalent circuit as a SPICE3 subcircuit file.
#pragma once

#include <QString>

#include "kevris/design/circuit.h"
#include "kevris/design/fields.h"

namespace kevris::app {

// `path` with ".cir" added when it has no suffix.
QString SpiceFilePath(const QString& chosen);

// Builds the model first and writes it whole or not at all (an existing file stays as it was
// when anything fails). Throws the calculation's failure, design::BadInput when the design gives
// no model, or design::MessageError when the file cannot be written.
// `curveCore`: the magnetising branch from the material's curve, which saturates.
void ExportSpice(const design::FieldTexts& fields, const design::DesignChoices& choices,
                 const QString& path, bool curveCore = false);

}  // namespace kevris::app
