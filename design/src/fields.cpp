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

void CalculateBoth(FieldTexts& fields) {
  const FieldWriter write = [&](Field field, const std::string& text) { fields[field] = text; };
  CalculateCore({fields[Field::Edit1], fields[Field::Edit2], fields[Field::Edit3],
                 fields[Field::Edit4], fields[Field::Edit5], fields[Field::Edit7],
                 fields[Field::Edit8]},
                write);
  // Neither button writes a field it reads, so the views stay valid while results are written.
  CalculateWindings({fields[Field::Edit17], fields[Field::Edit10], fields[Field::Edit11],
                     fields[Field::Edit12], fields[Field::Edit7], fields[Field::Edit3],
                     fields[Field::Edit5], fields[Field::Edit2], fields[Field::Edit1]},
                    write);
}

}  // namespace kevris::design
