<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Generate a translation and replace the original selection after confirmation</source>
            <translation>生成译文，确认后替换原选区</translation>
        </message>
        <message>
            <source>Drag to pin toolbar</source>
            <translation>拖动以固定工具栏</translation>
        </message>
        <message>
            <source>More custom prompt actions</source>
            <translation>更多自定义提示词操作</translation>
        </message>
        <message>
            <source>Close toolbar</source>
            <translation>关闭工具栏</translation>
        </message>
        <message>
            <source>Read %1$@ selection</source>
            <translation>读取 %1$@ 选区</translation>
        </message>
        <message>
            <source>Reading currently selected text...</source>
            <translation>正在读取当前选中的文本...</translation>
        </message>
        <message>
            <source>Selection copied</source>
            <translation>已复制选区</translation>
        </message>
        <message>
            <source>Please select the text first; if the current application does not provide selection, you can use screenshot translation.</source>
            <translation>请先选中文本；如果当前应用不提供选区，可以使用截图翻译。</translation>
        </message>
        <message>
            <source>Veltora Pro word delineation toolbar</source>
            <translation>Veltora Pro 划词工具条</translation>
        </message>
        <message>
            <source>Word delineation toolbar</source>
            <translation>划词工具栏</translation>
        </message>
    </context>
</TS>
