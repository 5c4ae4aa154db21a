<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Russian is the source language; this file only gives the counts their Russian forms
     (1 виток, 2 витка, 5 витков). Each numerus message here is one of the sources' %n texts. -->
<TS version="2.1" language="ru_RU" sourcelanguage="ru_RU">
<context>
    <name>SheetReport</name>
    <message numerus="yes">
        <source>%n витков</source>
        <translation>
            <numerusform>%n виток</numerusform>
            <numerusform>%n витка</numerusform>
            <numerusform>%n витков</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, средняя точка после %n витков</source>
        <translation>
            <numerusform>, средняя точка после %n витка</numerusform>
            <numerusform>, средняя точка после %n витков</numerusform>
            <numerusform>, средняя точка после %n витков</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n слоёв</source>
        <translation>
            <numerusform>%n слой</numerusform>
            <numerusform>%n слоя</numerusform>
            <numerusform>%n слоёв</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, %n жил</source>
        <translation>
            <numerusform>, %n жила</numerusform>
            <numerusform>, %n жилы</numerusform>
            <numerusform>, %n жил</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, %n провода рядом</source>
        <translation>
            <numerusform>, %n провод рядом</numerusform>
            <numerusform>, %n провода рядом</numerusform>
            <numerusform>, %n проводов рядом</numerusform>
        </translation>
    </message>
</context>
</TS>
