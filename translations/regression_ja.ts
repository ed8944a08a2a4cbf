<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
    <context>
        <name>Veltora</name>
        <message>
            <source>Interface language</source>
            <translation>表示言語</translation>
        </message>
        <message>
            <source>Operation completed · Click to expand to view results</source>
            <translation>処理が完了しました · クリックして展開すると結果を表示します</translation>
        </message>
    </context>
</TS>
