<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru_RU">
<context>
    <name>CoilDrawing</name>
    <message>
        <source>%1 %2: %3, %4 мм</source>
        <translation>%1 %2: %3, %4 mm</translation>
    </message>
    <message>
        <source>первичная</source>
        <translation>primary</translation>
    </message>
    <message>
        <source>вторичная</source>
        <translation>secondary</translation>
    </message>
    <message>
        <source>слои × витков + в последнем; толщина секции</source>
        <translation>layers × turns + in the last; the section&apos;s build</translation>
    </message>
    <message>
        <source>пунктир: место в окне, %1 мм</source>
        <translation>dashed: the room in the window, %1 mm</translation>
    </message>
</context>
<context>
    <name>GapPlot</name>
    <message>
        <source>L1 от зазора</source>
        <translation>L1 against the gap</translation>
    </message>
    <message>
        <source>зазор %1 мм</source>
        <translation>gap %1 mm</translation>
    </message>
    <message>
        <source>наилучший %1 мм</source>
        <translation>best %1 mm</translation>
    </message>
    <message>
        <source>Зазор, мм</source>
        <translation>Gap, mm</translation>
    </message>
    <message>
        <source>L1, Гн</source>
        <translation>L1, H</translation>
    </message>
</context>
<context>
    <name>ResponsePlot</name>
    <message>
        <source>Частотная характеристика</source>
        <translation>Frequency response</translation>
    </message>
    <message>
        <source>Частота, Гц</source>
        <translation>Frequency, Hz</translation>
    </message>
    <message>
        <source>Усиление, дБ</source>
        <translation>Gain, dB</translation>
    </message>
    <message>
        <source>−3 дБ: %1</source>
        <translation>−3 dB: %1</translation>
    </message>
    <message>
        <source>Фаза, °</source>
        <translation>Phase, °</translation>
    </message>
    <message>
        <source>нужная полоса не выполнена</source>
        <translation>wanted band not met</translation>
    </message>
    <message>
        <source>−1 дБ: %1</source>
        <translation>−1 dB: %1</translation>
    </message>
    <message>
        <source>1 мВт</source>
        <translation>1 mW</translation>
    </message>
    <message>
        <source>1 Вт</source>
        <translation>1 W</translation>
    </message>
    <message>
        <source>полная мощность</source>
        <translation>full power</translation>
    </message>
    <message>
        <source>линейная модель</source>
        <translation>linear model</translation>
    </message>
</context>
<context>
    <name>SheetReport</name>
    <message>
        <source>Г</source>
        <translation>G</translation>
    </message>
    <message>
        <source>М</source>
        <translation>M</translation>
    </message>
    <message>
        <source>к</source>
        <translation>k</translation>
    </message>
    <message>
        <source>м</source>
        <translation>m</translation>
    </message>
    <message>
        <source>мк</source>
        <translation>µ</translation>
    </message>
    <message>
        <source>н</source>
        <translation>n</translation>
    </message>
    <message>
        <source>п</source>
        <translation>p</translation>
    </message>
    <message>
        <source>Ом</source>
        <translation>Ω</translation>
    </message>
    <message>
        <source>Вт</source>
        <translation>W</translation>
    </message>
    <message>
        <source>Гн</source>
        <translation>H</translation>
    </message>
    <message>
        <source>Ф</source>
        <translation>F</translation>
    </message>
    <message>
        <source>Гц</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Кеврис — лист проекта</source>
        <translation>Kevris — design sheet</translation>
    </message>
    <message>
        <source>Исходные данные</source>
        <translation>Inputs</translation>
    </message>
    <message>
        <source>Выходная мощность, Вт</source>
        <translation>Output power, W</translation>
    </message>
    <message>
        <source>Нижняя рабочая частота, Гц</source>
        <translation>Lowest working frequency, Hz</translation>
    </message>
    <message>
        <source>Коэффициент заполнения сталью</source>
        <translation>Steel fill factor</translation>
    </message>
    <message>
        <source>Коэффициент заполнения окна медью</source>
        <translation>Copper fill factor of the window</translation>
    </message>
    <message>
        <source>Индукция, Тл</source>
        <translation>Flux density, T</translation>
    </message>
    <message>
        <source>Площадь сечения, см²</source>
        <translation>Core cross-section, cm²</translation>
    </message>
    <message>
        <source>Площадь окна, см²</source>
        <translation>Window area, cm²</translation>
    </message>
    <message>
        <source>Оптимальное сопротивление нагрузки ламп, Ом</source>
        <translation>Optimal load of the output valves, Ω</translation>
    </message>
    <message>
        <source>Сопротивление нагрузки, Ом</source>
        <translation>Load resistance, Ω</translation>
    </message>
    <message>
        <source>Параллельных обмоток</source>
        <translation>Parallel windings</translation>
    </message>
    <message>
        <source>Сердечник</source>
        <translation>Core</translation>
    </message>
    <message>
        <source>Набор, мм</source>
        <translation>Stack, mm</translation>
    </message>
    <message>
        <source>Sc, см²</source>
        <translation>Sc, cm²</translation>
    </message>
    <message>
        <source>So, см²</source>
        <translation>So, cm²</translation>
    </message>
    <message>
        <source>№</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Обмотка</source>
        <translation>Winding</translation>
    </message>
    <message>
        <source>Витков</source>
        <translation>Turns</translation>
    </message>
    <message>
        <source>Слоёв</source>
        <translation>Layers</translation>
    </message>
    <message>
        <source>первичная</source>
        <translation>primary</translation>
    </message>
    <message>
        <source>вторичная</source>
        <translation>secondary</translation>
    </message>
    <message>
        <source>Мощность, Вт</source>
        <translation>Power, W</translation>
    </message>
    <message>
        <source>сердечник не выбран</source>
        <translation>no core chosen</translation>
    </message>
    <message>
        <source>свой сердечник: керн %1 мм, набор %2 мм</source>
        <translation>custom core: tongue %1 mm, stack %2 mm</translation>
    </message>
    <message>
        <source>сердечник %1, набор %2 мм</source>
        <translation>core %1, stack %2 mm</translation>
    </message>
    <message>
        <source>Результаты в форме устарели.</source>
        <translation>The form&apos;s results are out of date.</translation>
    </message>
    <message>
        <source>Поля изменены после расчёта; здесь всё рассчитано по полям, как они сейчас. Нажмите кнопки расчёта, чтобы обновить форму.</source>
        <translation>Fields were changed after the calculation; everything here follows the fields as they are now. Press the calculation buttons to bring the form up to date.</translation>
    </message>
    <message>
        <source>Плотность тока, А/мм²</source>
        <translation>Current density, A/mm²</translation>
    </message>
    <message>
        <source>Провод, мм</source>
        <translation>Wire, mm</translation>
    </message>
    <message>
        <source>В слое</source>
        <translation>Per layer</translation>
    </message>
    <message>
        <source>В последнем</source>
        <translation>In the last</translation>
    </message>
    <message>
        <source>Конец у щёчки</source>
        <translation>Ends at cheek</translation>
    </message>
    <message>
        <source>Изоляция, мм</source>
        <translation>Insulation, mm</translation>
    </message>
    <message>
        <source>правой</source>
        <translation>right</translation>
    </message>
    <message>
        <source>левой</source>
        <translation>left</translation>
    </message>
    <message>
        <source>В</source>
        <translation>V</translation>
    </message>
    <message>
        <source>А</source>
        <translation>A</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Кеврис</source>
        <translation>Kevris</translation>
    </message>
    <message>
        <source>Введите выходную мощность усилителя</source>
        <translation>Enter the output power of the amplifier</translation>
    </message>
    <message>
        <source>Ватт</source>
        <translation>Watt</translation>
    </message>
    <message>
        <source>Вводим нижнюю рабочую частоту</source>
        <translation>Lowest working frequency</translation>
    </message>
    <message>
        <source>Рекомендуется 50-80Гц</source>
        <translation>50-80 Hz recommended</translation>
    </message>
    <message>
        <source>Рекомендуется 50-80Гц. Гц</source>
        <translation>50-80 Hz recommended. Hz</translation>
    </message>
    <message>
        <source>Гц</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Введите коэффициент заполнения </source>
        <translation>Enter the fill factor </translation>
    </message>
    <message>
        <source>сердечника сталью. Обычно 0,9-0,95</source>
        <translation>of the core with steel. Usually 0.9-0.95</translation>
    </message>
    <message>
        <source>Введите коэффициент заполнения сердечника сталью</source>
        <translation>Enter the fill factor of the core with steel</translation>
    </message>
    <message>
        <source>Обычно 0,9-0,95</source>
        <translation>Usually 0.9-0.95</translation>
    </message>
    <message>
        <source>Введите коэффициент заполнения окна медью</source>
        <translation>Enter the fill factor of the window with copper</translation>
    </message>
    <message>
        <source>Для 100-ваттных обычно 0,25 - 0,27</source>
        <translation>Usually 0.25 - 0.27 for 100 W</translation>
    </message>
    <message>
        <source>Для 50-ваттных обычно 0,22 - 0,24</source>
        <translation>Usually 0.22 - 0.24 for 50 W</translation>
    </message>
    <message>
        <source>Для 10-20-ваттныз 0,19 - 0,21</source>
        <translation>0.19 - 0.21 for 10-20 W</translation>
    </message>
    <message>
        <source>Для 100-ваттных обычно 0,25 - 0,27. Для 50-ваттных обычно 0,22 - 0,24. Для 10-20-ваттныз 0,19 - 0,21</source>
        <translation>Usually 0.25 - 0.27 for 100 W. Usually 0.22 - 0.24 for 50 W. 0.19 - 0.21 for 10-20 W</translation>
    </message>
    <message>
        <source>Введите индукцию в Тесла</source>
        <translation>Enter the flux density in tesla</translation>
    </message>
    <message>
        <source>Рекомендуется для 100-ваттного 1 - 1,1 Тл</source>
        <translation>1 - 1.1 T recommended for 100 W</translation>
    </message>
    <message>
        <source>Рекомендуется для 50-ваттного 0,8 - 0,85 Тл</source>
        <translation>0.8 - 0.85 T recommended for 50 W</translation>
    </message>
    <message>
        <source>Рекомендуется для 10-20-ваттного 0,7 - 0,75 Тл</source>
        <translation>0.7 - 0.75 T recommended for 10-20 W</translation>
    </message>
    <message>
        <source>Рекомендуется для 100-ваттного 1 - 1,1 Тл. Рекомендуется для 50-ваттного 0,8 - 0,85 Тл. Рекомендуется для 10-20-ваттного 0,7 - 0,75 Тл. Тесла</source>
        <translation>1 - 1.1 T recommended for 100 W. 0.8 - 0.85 T recommended for 50 W. 0.7 - 0.75 T recommended for 10-20 W. Tesla</translation>
    </message>
    <message>
        <source>Тесла</source>
        <translation>Tesla</translation>
    </message>
    <message>
        <source>Выбираем сердечник </source>
        <translation>Choosing the core </translation>
    </message>
    <message>
        <source>Расчет требуемой мощности сердечника</source>
        <translation>Required core power</translation>
    </message>
    <message>
        <source>Требуемая мощность</source>
        <translation>Required power</translation>
    </message>
    <message>
        <source>Вводим площадь окна</source>
        <translation>Window area</translation>
    </message>
    <message>
        <source>12</source>
        <translation>12</translation>
    </message>
    <message>
        <source>Вводим площадь сечения</source>
        <translation>Cross-section area</translation>
    </message>
    <message>
        <source>См^2</source>
        <translation>cm^2</translation>
    </message>
    <message>
        <source>10</source>
        <translation>10</translation>
    </message>
    <message>
        <source>Cм^2</source>
        <translation>cm^2</translation>
    </message>
    <message>
        <source>Реальная мощность</source>
        <translation>Offered power</translation>
    </message>
    <message>
        <source>Считаем провода </source>
        <translation>Computing the windings </translation>
    </message>
    <message>
        <source>Введите оптимальное сопротивление нагрузки</source>
        <translation>Enter the optimal load resistance</translation>
    </message>
    <message>
        <source>выходных ламп</source>
        <translation>of the output valves</translation>
    </message>
    <message>
        <source>Введите оптимальное сопротивление нагрузки выходных ламп</source>
        <translation>Enter the optimal load resistance of the output valves</translation>
    </message>
    <message>
        <source>Ом</source>
        <translation>Ω</translation>
    </message>
    <message>
        <source>Введите сопротивление нагрузки</source>
        <translation>Enter the load resistance</translation>
    </message>
    <message>
        <source>Сколько параллельных обмоток</source>
        <translation>Number of parallel windings</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>Посчитать</source>
        <translation>Calculate</translation>
    </message>
    <message>
        <source>Первичка, витков</source>
        <translation>Primary, turns</translation>
    </message>
    <message>
        <source>Вторичка, витков</source>
        <translation>Secondary, turns</translation>
    </message>
    <message>
        <source>Диаметр первички, мм</source>
        <translation>Primary wire diameter, mm</translation>
    </message>
    <message>
        <source>Диаметр вторички, мм</source>
        <translation>Secondary wire diameter, mm</translation>
    </message>
    <message>
        <source>Плотность тока</source>
        <translation>Current density</translation>
    </message>
</context>
<context>
    <name>TMainWindow</name>
    <message>
        <source>Проекты kevris (*.kevris)</source>
        <translation>kevris designs (*.kevris)</translation>
    </message>
    <message>
        <source>Документы PDF (*.pdf)</source>
        <translation>PDF documents (*.pdf)</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Новый</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Открыть…</source>
        <translation>&amp;Open…</translation>
    </message>
    <message>
        <source>&amp;Сохранить</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Сохранить &amp;как…</source>
        <translation>Save &amp;As…</translation>
    </message>
    <message>
        <source>&amp;Последние файлы</source>
        <translation>&amp;Recent Files</translation>
    </message>
    <message>
        <source>&amp;Экспорт в PDF…</source>
        <translation>&amp;Export to PDF…</translation>
    </message>
    <message>
        <source>&amp;Печать…</source>
        <translation>&amp;Print…</translation>
    </message>
    <message>
        <source>В&amp;ыход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Проект</source>
        <translation>&amp;Design</translation>
    </message>
    <message>
        <source>&amp;Лист проекта</source>
        <translation>Design &amp;Sheet</translation>
    </message>
    <message>
        <source>Таблица &amp;проводов</source>
        <translation>&amp;Wire Table</translation>
    </message>
    <message>
        <source>Таблица &amp;сердечников</source>
        <translation>&amp;Core Table</translation>
    </message>
    <message>
        <source>&amp;Язык</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;О программе</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>Сохранить изменения в проекте «%1»?</source>
        <translation>Save the changes to the design “%1”?</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Кеврис %1

Расчёт выходного трансформатора лампового усилителя: требуемая и реальная мощность сердечника, плотность тока, витки и диаметры проводов; стандартные провода и сердечники, сборка катушки, потери, индуктивности и частотная характеристика.

Лицензия MIT.</source>
        <translation>Kevris %1

Output transformer design for valve amplifiers: the core power required and offered, the current density, turns and wire diameters; standard wire and cores, the coil build, losses, inductances and the frequency response.

MIT licence.</translation>
    </message>
    <message>
        <source>Без имени</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>Модели SPICE (*.cir *.sp *.lib *.sub)</source>
        <translation>SPICE models (*.cir *.sp *.lib *.sub)</translation>
    </message>
    <message>
        <source>Экспорт &amp;модели SPICE…</source>
        <translation>Export SP&amp;ICE Model…</translation>
    </message>
    <message>
        <source>Результаты устарели: нажмите кнопки расчёта</source>
        <translation>Results out of date: press the calculation buttons</translation>
    </message>
    <message>
        <source>Под&amp;обрать…</source>
        <translation>Design for &amp;me…</translation>
    </message>
    <message>
        <source>Экспорт модели SPICE с &amp;кривой сердечника…</source>
        <translation>Export SPICE Model with the Core&apos;s &amp;Curve…</translation>
    </message>
</context>
<context>
    <name>WebPage</name>
    <message>
        <source>Браузер не сохраняет проект: его хранилище заполнено или закрыто. После перезагрузки изменения пропадут.</source>
        <translation>The browser is not keeping this design: its storage is full or closed. Changes will be lost on a reload.</translation>
    </message>
    <message>
        <source>Сохранить в файл…</source>
        <translation>Save to a File…</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Не сохранять</source>
        <translation>Don&apos;t Save</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Модель SPICE</source>
        <translation>SPICE model</translation>
    </message>
    <message>
        <source>Заметка</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Взять этот сердечник</source>
        <translation>Take this core</translation>
    </message>
</context>
<context>
    <name>kevris::app::AsBuiltPage</name>
    <message>
        <source>последовательно</source>
        <translation>in series</translation>
    </message>
    <message>
        <source>параллельно</source>
        <translation>in parallel</translation>
    </message>
    <message>
        <source>как рассчитано</source>
        <translation>as computed</translation>
    </message>
    <message>
        <source>по порядку намотки</source>
        <translation>as the arrangement</translation>
    </message>
    <message>
        <source>T/2</source>
        <translation>T/2</translation>
    </message>
    <message>
        <source>1,5 T</source>
        <translation>1.5 T</translation>
    </message>
    <message>
        <source>6 T</source>
        <translation>6 T</translation>
    </message>
    <message>
        <source>по материалу</source>
        <translation>the material&apos;s</translation>
    </message>
    <message>
        <source>30 30000 1</source>
        <translation>30 30000 1</translation>
    </message>
    <message>
        <source>4 8 16 до нагрузки</source>
        <translation>4 8 16 up to the load</translation>
    </message>
    <message>
        <source>не задано</source>
        <translation>not given</translation>
    </message>
    <message>
        <source>наилучший у однотактного</source>
        <translation>the best, single-ended</translation>
    </message>
</context>
<context>
    <name>kevris::app::CoilView</name>
    <message>
        <source>Катушка появится, когда выбран сердечник</source>
        <translation>The coil appears when a core is chosen</translation>
    </message>
</context>
<context>
    <name>kevris::app::CoreTableWindow</name>
    <message>
        <source>Таблица сердечников — Кеврис</source>
        <translation>Core Table — Kevris</translation>
    </message>
    <message>
        <source>Сердечник</source>
        <translation>Core</translation>
    </message>
    <message>
        <source>Керн, мм</source>
        <translation>Tongue, mm</translation>
    </message>
    <message>
        <source>Набор, мм</source>
        <translation>Stack, mm</translation>
    </message>
    <message>
        <source>Sc, см²</source>
        <translation>Sc, cm²</translation>
    </message>
    <message>
        <source>So, см²</source>
        <translation>So, cm²</translation>
    </message>
    <message>
        <source>Сталь, кг</source>
        <translation>Steel, kg</translation>
    </message>
    <message>
        <source>Взять выбранный сердечник</source>
        <translation>Use the selected core</translation>
    </message>
    <message>
        <source>Безотходные Ш-образные пластины (EI): окно T/2 × 1,5T; масса стали при плотности 7,65 г/см³ и коэффициенте заполнения сердечника сталью из формы. Выберите сердечник, чтобы перенести его Sc и So в форму.</source>
        <translation>Scrapless EI laminations: window T/2 × 1.5T; steel mass at 7.65 g/cm³ and the form&apos;s steel fill factor. Choose a core to put its Sc and So into the form.</translation>
    </message>
    <message>
        <source>Мощность, Вт</source>
        <translation>Power, W</translation>
    </message>
</context>
<context>
    <name>kevris::app::FrontChart</name>
    <message>
        <source>Масса, кг</source>
        <translation>Mass, kg</translation>
    </message>
    <message>
        <source>Вносимое затухание, дБ</source>
        <translation>Insertion loss, dB</translation>
    </message>
    <message>
        <source>Ширина полосы по −1 дБ, раз</source>
        <translation>Band width at −1 dB, times</translation>
    </message>
    <message>
        <source>КНИ на нижней частоте, %</source>
        <translation>THD at the lowest frequency, %</translation>
    </message>
    <message>
        <source>Потери в меди, Вт</source>
        <translation>Copper loss, W</translation>
    </message>
    <message>
        <source>−1 дБ до, Гц</source>
        <translation>−1 dB to, Hz</translation>
    </message>
    <message>
        <source>%1 кг: %2, набор %3 мм, %4, %5 : %6 витков</source>
        <translation>%1 kg: %2, stack %3 mm, %4, %5 : %6 turns</translation>
    </message>
</context>
<context>
    <name>kevris::app::SearchWindow</name>
    <message>
        <source>Подбор трансформатора — Кеврис</source>
        <translation>Design for me — Kevris</translation>
    </message>
    <message>
        <source>от нижней рабочей частоты до 20 кГц в пределах 1 дБ</source>
        <translation>the lowest working frequency to 20 kHz within 1 dB</translation>
    </message>
    <message>
        <source>%1 … %2 в пределах %3 дБ</source>
        <translation>%1 … %2 within %3 dB</translation>
    </message>
    <message>
        <source>Только сердечник, выбранный в листе проекта</source>
        <translation>Only the core chosen in the design sheet</translation>
    </message>
    <message>
        <source>Подобрать</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Взять этот проект</source>
        <translation>Take this design</translation>
    </message>
    <message>
        <source>Масса, кг</source>
        <translation>Mass, kg</translation>
    </message>
    <message>
        <source>Сердечник</source>
        <translation>Core</translation>
    </message>
    <message>
        <source>Набор, мм</source>
        <translation>Stack, mm</translation>
    </message>
    <message>
        <source>Намотка</source>
        <translation>Plan</translation>
    </message>
    <message>
        <source>Витки</source>
        <translation>Turns</translation>
    </message>
    <message>
        <source>Провод I, мм</source>
        <translation>Primary wire, mm</translation>
    </message>
    <message>
        <source>Провод II, мм</source>
        <translation>Secondary wire, mm</translation>
    </message>
    <message>
        <source>Зазор, мм</source>
        <translation>Gap, mm</translation>
    </message>
    <message>
        <source>−1 дБ от, Гц</source>
        <translation>−1 dB from, Hz</translation>
    </message>
    <message>
        <source>−1 дБ до, Гц</source>
        <translation>−1 dB to, Hz</translation>
    </message>
    <message>
        <source>−3 дБ от, Гц</source>
        <translation>−3 dB from, Hz</translation>
    </message>
    <message>
        <source>−3 дБ до, Гц</source>
        <translation>−3 dB to, Hz</translation>
    </message>
    <message>
        <source>Рассеяние, мГн</source>
        <translation>Leakage, mH</translation>
    </message>
    <message>
        <source>L1 при 1 Вт, Гн</source>
        <translation>L1 at 1 W, H</translation>
    </message>
    <message>
        <source>Потери в меди, Вт</source>
        <translation>Copper loss, W</translation>
    </message>
    <message>
        <source>Потери в стали, Вт</source>
        <translation>Core loss, W</translation>
    </message>
    <message>
        <source>КПД, %</source>
        <translation>Efficiency, %</translation>
    </message>
    <message>
        <source>Перегрев, °C</source>
        <translation>Temperature rise, °C</translation>
    </message>
    <message>
        <source>КНИ, %</source>
        <translation>THD, %</translation>
    </message>
    <message>
        <source>Идёт подбор…</source>
        <translation>Searching…</translation>
    </message>
    <message>
        <source>Подбор не выполнен: %1</source>
        <translation>The search failed: %1</translation>
    </message>
    <message>
        <source>Подбор отменён.</source>
        <translation>The search was cancelled.</translation>
    </message>
    <message>
        <source>Найдено проектов: %1 (рассчитано %2, отброшено по оценкам без расчёта %3). Выберите строку и нажмите «Взять этот проект».</source>
        <translation>Designs found: %1 (%2 evaluated, %3 ruled out by the bounds unevaluated). Select a row and press “Take this design”.</translation>
    </message>
    <message>
        <source>, II параллельно</source>
        <translation>, secondaries in parallel</translation>
    </message>
    <message>
        <source>Проект в окне изменился после подбора: эти результаты найдены для прежнего проекта. Подберите заново или возьмите проект из них, заменив нынешний.</source>
        <translation>The design in the window has changed since the search: these results were found for the previous design. Search again, or take one of them in place of the current design.</translation>
    </message>
    <message>
        <source>Эти результаты найдены для прежнего проекта, а проект в окне с тех пор изменился. Заменить его проектом из подбора?</source>
        <translation>These results were found for the previous design, and the design in the window has changed since. Replace it with the design from the search?</translation>
    </message>
    <message>
        <source>Вносимое затухание, дБ</source>
        <translation>Insertion loss, dB</translation>
    </message>
    <message>
        <source>Подъём без нагрузки, дБ</source>
        <translation>Open peak, dB</translation>
    </message>
    <message>
        <source>Все сердечники каталога, намотки от P-S до девяти секций (вторичные секции последовательно и параллельно), витки первичной от наименьшего числа, при котором индукция на нижней частоте и полной мощности не выше индукции формы (и предельной для материала), с шагом 1 %, провод МЭК в 1–4 жилы и толще, до вдвое большего диаметра; затем, кругами, соседи лучших проектов: другие марки стали для пластин Ш (с таблицей потерь), набор через 5 мм от 0,8 до 2 ширин языка, равные доли секций, провод на размер тоньше и толще, витки на 1–3 % меньше и больше, у однотактного каскада — зазор в 1,5, 2,5 и 4 раза больше лучшего. Поля формы и выбор в листе проекта (Ri ламп, отводы, изоляция, материал не по умолчанию) остаются как есть. Нужная полоса: %1 (задаётся в листе проекта). Ответ — проекты, которые никакой другой не превосходит сразу по массе, ширине полосы (−1 дБ), вносимому затуханию и искажениям на нижней частоте.</source>
        <translation>Every catalogue core, plans from P-S to nine sections (the secondary&apos;s sections in series and in parallel), primary turns from the fewest that keep the flux density at the lowest frequency and full power within the form&apos;s (and the material&apos;s limit), in steps of 1 %, IEC wire in 1–4 strands and thicker, up to twice the diameter; then, round by round, the neighbours of the best designs: the other grades for EI laminations (with a loss table), stacks every 5 mm from 0.8 to 2 tongue widths, equal section shares, a wire a size thinner and thicker, 1–3 % fewer and more turns, and for a single-ended stage a gap 1.5, 2.5 and 4 times the best. The form&apos;s fields and the sheet&apos;s choices (the valves&apos; plate resistance, taps, insulation, a material other than the default) stay as they are. The band wanted: %1 (set in the design sheet). The answer: the designs no other beats at once on mass, band width (−1 dB), insertion loss and distortion at the lowest frequency.</translation>
    </message>
</context>
<context>
    <name>kevris::app::SheetWindow</name>
    <message>
        <source>Лист проекта — Кеврис</source>
        <translation>Design Sheet — Kevris</translation>
    </message>
    <message>
        <source>Сердечник</source>
        <translation>Core</translation>
    </message>
    <message>
        <source>Ri ламп (анод–анод), Ом</source>
        <translation>Plate resistance (plate to plate), Ω</translation>
    </message>
    <message>
        <source>не выбран</source>
        <translation>none</translation>
    </message>
    <message>
        <source>свой (ширина керна и набор)</source>
        <translation>custom (tongue and stack)</translation>
    </message>
    <message>
        <source>%1, набор %2 мм</source>
        <translation>%1, stack %2 mm</translation>
    </message>
    <message>
        <source>не задано</source>
        <translation>not given</translation>
    </message>
    <message>
        <source>Обновить</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Взять выбранный сердечник</source>
        <translation>Use the selected core</translation>
    </message>
    <message>
        <source>Набор, мм</source>
        <translation>Stack, mm</translation>
    </message>
    <message>
        <source>Sc, см²</source>
        <translation>Sc, cm²</translation>
    </message>
    <message>
        <source>So, см²</source>
        <translation>So, cm²</translation>
    </message>
    <message>
        <source>Лист не построен: %1</source>
        <translation>No sheet: %1</translation>
    </message>
    <message>
        <source>Допущения</source>
        <translation>Assumptions</translation>
    </message>
    <message>
        <source>Как намотано</source>
        <translation>As built</translation>
    </message>
    <message>
        <source>Показать фазу</source>
        <translation>Show phase</translation>
    </message>
    <message>
        <source>Нет характеристики: лист не построен</source>
        <translation>No response: the sheet cannot be built</translation>
    </message>
    <message>
        <source>Нет характеристики: выберите сердечник</source>
        <translation>No response: choose a core</translation>
    </message>
    <message>
        <source>Нет характеристики: задайте Ri ламп (анод–анод)</source>
        <translation>No response: give the valves&apos; plate resistance (plate to plate)</translation>
    </message>
    <message>
        <source>Мощность, Вт</source>
        <translation>Power, W</translation>
    </message>
    <message>
        <source>Частотная характеристика (предварительно, %1)</source>
        <translation>Frequency response (preview, %1)</translation>
    </message>
    <message>
        <source>Материал сердечника</source>
        <translation>Core material</translation>
    </message>
    <message>
        <source>постоянная μr (без потерь)</source>
        <translation>constant μr (no loss)</translation>
    </message>
    <message>
        <source>%1 (из файла)</source>
        <translation>%1 (from a file)</translation>
    </message>
    <message>
        <source>из файла…</source>
        <translation>from a file…</translation>
    </message>
    <message>
        <source>Материалы (*.json)</source>
        <translation>Materials (*.json)</translation>
    </message>
    <message>
        <source>Лист не построен: поле «%1»: %2</source>
        <translation>No sheet: the field “%1”: %2</translation>
    </message>
    <message>
        <source>Ri лампы, Ом</source>
        <translation>Valve plate resistance, Ω</translation>
    </message>
    <message>
        <source>Нет характеристики: задайте Ri лампы</source>
        <translation>No response: give the valve&apos;s plate resistance</translation>
    </message>
    <message>
        <source>по плану секций: %1</source>
        <translation>by the plan of sections: %1</translation>
    </message>
</context>
<context>
    <name>kevris::app::WireTableWindow</name>
    <message>
        <source>Таблица проводов — Кеврис</source>
        <translation>Wire Table — Kevris</translation>
    </message>
    <message>
        <source>Эмалированный медный провод по МЭК 60317-0-1 (наибольший диаметр в изоляции) и AWG по определяющей формуле; сопротивление отожжённой меди по МЭК 60028 при 20 °C.</source>
        <translation>Enamelled round copper wire to IEC 60317-0-1 (maximum overall diameters) and AWG by its defining formula; resistance of annealed copper to IEC 60028 at 20 °C.</translation>
    </message>
    <message>
        <source>Номинал, мм</source>
        <translation>Nominal, mm</translation>
    </message>
    <message>
        <source>Класс 1, мм</source>
        <translation>Grade 1, mm</translation>
    </message>
    <message>
        <source>Класс 2, мм</source>
        <translation>Grade 2, mm</translation>
    </message>
    <message>
        <source>Ряд</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>Сечение, мм²</source>
        <translation>Area, mm²</translation>
    </message>
    <message>
        <source>AWG</source>
        <translation>AWG</translation>
    </message>
    <message>
        <source>Диаметр, мм</source>
        <translation>Diameter, mm</translation>
    </message>
    <message>
        <source>Сопротивление, Ом/м</source>
        <translation>Resistance, Ω/m</translation>
    </message>
</context>
</TS>
