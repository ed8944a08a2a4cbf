<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Selection</source>
            <translation>划词</translation>
        </message>
        <message>
            <source>In-place translation of input box</source>
            <translation>输入框原地翻译</translation>
        </message>
        <message>
            <source>Input</source>
            <translation>输入</translation>
        </message>
        <message>
            <source>Workspace</source>
            <translation>工作台</translation>
        </message>
        <message>
            <source>Writing</source>
            <translation>写作</translation>
        </message>
        <message>
            <source>The history file cannot be read: %1$@</source>
            <translation>无法读取历史记录文件：%1$@</translation>
        </message>
        <message>
            <source>The history file is not in the expected format: %1$@</source>
            <translation>历史记录文件的格式不正确：%1$@</translation>
        </message>
        <message>
            <source>The history could not be saved: %1$@</source>
            <translation>无法保存历史记录：%1$@</translation>
        </message>
    </context>
</TS>
