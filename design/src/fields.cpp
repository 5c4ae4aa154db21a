#include "kevris/design/fields.h"

namespace kevris::design {

FieldTexts FieldTexts::StartTexts() {
  FieldTexts start;
  start[Field::Edit7] = "12";
  start[Field::Edit8] = "10";
  start[Field::Edit12] = "2";
  return start;
}

std::string FieldName(Field field) { return "Edit" + std::to_string(static_cast<int>(field)); }

namespace {

// Neither button writes a field it reads, so the views of the inputs stay valid while results
// are written into the same texts.
FieldWriter WriteInto(FieldTexts& fields, const FieldWriter& written) {
  return [&fields, &written](Field field, const std::string& text) {
    fields[field] = text;
    if (written) written(field, text);
  };
}

}  // namespace

void PressCore(FieldTexts& fields, const FieldWriter& written) {
  CalculateCore(
      {fields[Field::Edit1], fields[Field::Edit2], fields[Field::Edit3], fields[Field::Edit4],
       fields[Field::Edit5], fields[Field::Edit7], fields[Field::Edit8]},
      WriteInto(fields, written));
}

void PressWindings(FieldTexts& fields, const FieldWriter& written) {
  CalculateWindings({fields[Field::Edit17], fields[Field::Edit10], fields[Field::Edit11],
                     fields[Field::Edit12], fields[Field::Edit7], fields[Field::Edit3],
                     fields[Field::Edit5], fields[Field::Edit2], fields[Field::Edit1]},
                    WriteInto(fields, written));
}

void CalculateBoth(FieldTexts& fields) {
  PressCore(fields);
  PressWindings(fields);
}

}  // namespace kevris::design
