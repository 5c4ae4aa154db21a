// The texts only the web page has, for Qt Linguist: lupdate reads this file with the window's
// sources, so their English lives in app/translations/kevris_en.ts with the rest. The page's
// scripts ask for each by its Russian text (tr in i18n.js); this list is not loaded by the page.
var PAGE_ONLY_TEXTS = [
  QT_TRANSLATE_NOOP("WebPage", "Закрыть"),
  QT_TRANSLATE_NOOP("WebPage", "Не сохранять"),
  QT_TRANSLATE_NOOP("WebPage", "Отмена"),
  QT_TRANSLATE_NOOP("WebPage", "Модель SPICE"),
  QT_TRANSLATE_NOOP("WebPage", "Заметка"),
  QT_TRANSLATE_NOOP("WebPage", "Взять этот сердечник"),
  QT_TRANSLATE_NOOP("WebPage", "Браузер не сохраняет проект: его хранилище заполнено или закрыто. После перезагрузки изменения пропадут."),
  QT_TRANSLATE_NOOP("WebPage", "Сохранить в файл…"),
];
