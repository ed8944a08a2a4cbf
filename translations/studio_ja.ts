<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Barcode detection is not installed</source>
            <translation>バーコード認識がインストールされていません</translation>
        </message>
        <message>
            <source>fine</source>
            <translation>細</translation>
        </message>
        <message>
            <source>in</source>
            <translation>中</translation>
        </message>
        <message>
            <source>thick</source>
            <translation>太</translation>
        </message>
        <message>
            <source>Rectangular box</source>
            <translation>四角形</translation>
        </message>
        <message>
            <source>oval frame</source>
            <translation>楕円</translation>
        </message>
        <message>
            <source>straight line</source>
            <translation>直線</translation>
        </message>
        <message>
            <source>arrow</source>
            <translation>矢印</translation>
        </message>
        <message>
            <source>brush</source>
            <translation>ブラシ</translation>
        </message>
        <message>
            <source>text</source>
            <translation>テキスト</translation>
        </message>
        <message>
            <source>highlighter pen</source>
            <translation>蛍光ペン</translation>
        </message>
        <message>
            <source>mosaic</source>
            <translation>モザイク</translation>
        </message>
        <message>
            <source>Gaussian blur</source>
            <translation>ぼかし</translation>
        </message>
        <message>
            <source>serial number mark</source>
            <translation>番号マーク</translation>
        </message>
    </context>
</TS>
