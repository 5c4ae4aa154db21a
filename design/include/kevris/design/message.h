// The design library's messages as ids with their parts, and one table of words per language
// (message.cpp). kevris-cli prints the English, which is also what() of a MessageError; the
// window and the page show the words of their own language.
//
//   Message open(MessageId::CannotOpen, {"a.kevris", Message(MessageId::NoSuchFile)});
//   MessageText(open, ResultLanguage::English)  // "Cannot open 'a.kevris': No such file or
//   directory" MessageText(open, ResultLanguage::Russian)  // "Не удаётся открыть 'a.kevris': нет
//   такого файла или папки"
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "kevris/design/fields.h"

namespace kevris::design {

struct ChoiceError;

enum class MessageId {
  Text,           // words given as they are: a name, a figure, the system's or the parser's
  RefusedChoice,  // a choice the reader refused, in the choices' own words (choices.h)
  // Files.
  InFile,
  CannotOpen,
  CannotSave,
  CannotWrite,
  CannotOpenMaterial,
  NoSuchFile,
  PermissionDenied,
  LinksLoop,
  IsFolder,
  NotRegularFile,
  KeptChanging,
  DesignTooLarge,
  MaterialTooLarge,
  NulByte,
  NestedDeeper,
  TooManyKeys,
  TooManyItems,
  KeyTwice,
  InvalidJsonAt,
  InvalidJson,
  NumberBeyondDouble,
  NotUtf8At,
  UnexpectedContent,
  NotDesignFile,
  VersionNotWhole,
  NewerVersion,
  UnknownKey,
  SeparatorChoice,
  FieldsObject,
  UnknownField,
  FieldMissing,
  FieldNotText,
  NoteNotText,
  ChoicesObject,
  ChoiceNotText,
  ChoiceNotMaterial,
  FieldNotUtf8,
  NoteNotUtf8,
  // The search's limits.
  LimitOutOfRange,
  LimitTemperatureRise,
  LimitCurrentDensity,
  WouldNotOpen,
  DesignOverLimit,
  // Choices the reader refuses.
  NoCoreNamed,
  NoMaterialNamed,
  PlanBadLetter,
  PlanBadShare,
  PlanNeedsSpace,
  PlanSectionCount,
  PlanNeedsBoth,
  // A refused choice as the window and the page say it (ChoiceProblemText): by its label.
  // How a choice conflicts with others, named for %1 and %2: the %3 of ChoiceConflict.
  ConflictNotWith,
  ConflictCatalogueWindow,
  ConflictNeeds,
  ConflictGoesWith,
  ConflictGoesWithEither,
  ConflictPushPullOnly,
  ChoiceUnknown,
  ChoiceGivenTwice,
  ChoiceNotNumber,
  ChoiceBeyondRange,
  ChoiceNotWhole,
  ChoiceWholeBeyondRange,
  ChoiceNotOneOf,
  ChoiceNotLoads,
  ChoiceNotBand,
  ChoiceInvalid,
  ChoiceConflict,
  OrWord,
  QuotedLabel,
  // Material files.
  NotJson,
  MaterialNotObject,
  NameNotText,
  SourceNotText,
  MemberMissing,
  PointB,
  PointValue,
  MustBeNumber,
  OutOfRangeAbove,
  OutOfRangeFromTo,
  NameTooLong,
  SourceTooLong,
  ListOfPoints,
  ListOfOnePoint,
  PointShape,
  BNotAscending,
  HMustRise,
  BMaxBeyondCurve,
  LossNeedsData,
  // The sheet and its wire.
  WireCurrentBeyond,
  NoStandardWire,
  WindowAreaBeyond,
  WindowAreaNoFill,
  SteelFillNotFraction,
  NoCoreChosen,
  ParallelNotWhole,
  NoModel,
  BenchNeedsRp,
  // The coil.
  CoreNotChosen,
  CoreNeedsTongueAndStack,
  ParallelMustBeWhole,
  ChoiceOutOfRange,
  RangeFromTo,
  RangeAbove,
  WholeOutOfRange,
  TapLoadOutOfRange,
  DcNeedsSingleEnded,
  UnbalanceNeedsPushPull,
  SingleEndedNoClass,
  TooManyPrimaryTurns,
  TooManySecondaryTurns,
  TapTooManyTurns,
  TapOnNoTurn,
  UltralinearOnCentreTap,
  CheeksLeaveNoWidth,
  WallLeavesNoRoom,
  WindingNoTurns,
  PushPullTwoTurns,
  SectionNoTurns,
  PrimaryWireTooWide,
  SecondaryWireTooWide,
  TooManyLayers,
  NoSuchMaterial,
  LeakageExceedsL1,
  FigureBeyondRange,
  ResponseBeyondRange,
  // The core's magnetics: why a figure is not estimated.
  SaturatesAtOneWatt,
  NoDensity,
  NoMaterial,
  NoLossTable,
  ConstantMuNoLoss,
  QuiescentSaturates,
  PushPullOnly,
  FullPowerLeavesCurve,
  SingleEndedOnly,
  BDcReachesBMax,
  BAcReachesBMax,
  BMaxBeyondMaterialCurve,
  NoGapEnough,
  GivePlateResistance,
  NotAskedFor,
  FluxLeavesCurve,
  UnbalanceSaturates,
  PushPullFigure,
  BAcLeavesNoUnbalance,
  LevelLimitedBySaturation,
  LevelBelowStop,
  LevelBelowOneHertz,
  LevelNeverReached,
  // The sheet's rows of the core (sheet_rows.h): names and values.
  RowNotEstimated,
  RowNotEstimatedBare,
  RowCoreMaterial,
  RowMaterialValue,
  RowFlux,
  RowFluxValue,
  RowSaturates,
  RowWithinLimit,
  RowSingleEnded,
  RowSingleEndedValue,
  RowGapGiven,
  RowGapBestTaken,
  RowL1Incremental,
  RowL1IncrementalValue,
  RowBestGap,
  RowBestGapValue,
  RowSmallestGap,
  RowSmallestGapValue,
  RowQuiescentDrop,
  RowQuiescentDropValue,
  RowL1,
  RowL1Value,
  RowUnbalance,
  RowUnbalanceValue,
  RowUnbalanceNone,
  RowLevels,
  RowLevelPoints,
  RowLevelReason,
  RowLevelJoin,
  RowLevelMilliwatt,
  RowLevelWatt,
  RowLevelFullPower,
  RowLimitedAt,
  RowCoreLoss,
  RowCoreLossValue,
  RowDistortion,
  RowDistortionValue,
  RowCoreAssumptions,
  RowCoreAssumptionsValue,
  RowBand,
  RowBandValue,
  RowBandDips,
  RowL1NeededEnough,
  RowL1NeededShort,
  RowBandNeedsRp,
  RowWantedBand,
  RowWantedBandValue,
  RowBandMet,
  RowBandMissed,
  RowPeak,
  RowPeakValue,
  RowNoPeak,
  RowEstimates,
  RowEstimatesValue,
  NoFullPowerCurve,
  // The search.
  SearchNeedsRp,
  SearchNeedsRpOption,  // the same, naming kevris-cli's option
  BandNeedsOrder,
  NoPrimaryWire,
  NoSecondaryWire,
  NoWindingRoom,
  TurnsBeyondReach,
  // Why a search found nothing (MissesMessage).
  SearchCancelled,
  NothingTried,
  NothingTriedUnknown,
  NoDesignMeets,
  MissJoin,
  MissStopped,
  MissWireArea,
  MissBuild,
  MissRise,
  MissBand,
  MissCoil,
  NearestWireArea,
  NearestBuild,
  NearestRise,
  NearestBand,
  MissWhere,
  MissCustomCore,
  MissParallel,
  NothingToSearch,
};

// A message: its id and its parts (%1, %2 ... in the words), each a message itself, so a reason
// inside a message is said in the same language. A Text holds its words in `text`.
struct Message {
  MessageId id = MessageId::Text;
  std::string text;
  std::vector<Message> parts;
  std::shared_ptr<const ChoiceError> choice;  // a RefusedChoice's error

  Message() = default;
  Message(std::string words) : text(std::move(words)) {}  // NOLINT: words stand for themselves
  Message(const char* words) : text(words) {}             // NOLINT
  Message(MessageId messageId, std::vector<Message> messageParts = {})
      : id(messageId), parts(std::move(messageParts)) {}
  static Message Refused(const ChoiceError& error);
};

// The message in `language`'s words; a part holding "%2" itself stays as it is.
std::string MessageText(const Message& message, ResultLanguage language);
inline std::string EnglishText(const Message& message) {
  return MessageText(message, ResultLanguage::English);
}

// An error whose what() is its message in English.
class MessageError : public std::runtime_error {
 public:
  explicit MessageError(Message message)
      : std::runtime_error(EnglishText(message)), message_(std::move(message)) {}
  const Message& message() const noexcept { return message_; }

 private:
  Message message_;
};

// What `error` says in `language`: a MessageError's message, any other error's what() as it is.
std::string ErrorText(const std::exception& error, ResultLanguage language);

}  // namespace kevris::design
