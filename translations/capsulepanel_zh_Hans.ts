<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Once completed, you can view the results here</source>
            <translation>完成后可在此查看结果</translation>
        </message>
        <message>
            <source>The operation acts directly on the current content</source>
            <translation>操作直接作用于当前内容</translation>
        </message>
        <message>
            <source>Resetting…</source>
            <translation>正在重置…</translation>
        </message>
        <message>
            <source>Repair permissions with one click</source>
            <translation>一键修复权限</translation>
        </message>
        <message>
            <source>The translation is displayed directly on the original web page</source>
            <translation>译文直接显示在原网页上</translation>
        </message>
        <message>
            <source>Restore web page</source>
            <translation>还原网页</translation>
        </message>
        <message>
            <source>Copy results</source>
            <translation>复制结果</translation>
        </message>
        <message>
            <source>Open automation settings</source>
            <translation>打开自动化设置</translation>
        </message>
        <message>
            <source>Re-translate web page</source>
            <translation>重新翻译网页</translation>
        </message>
        <message>
            <source>Open application</source>
            <translation>打开应用程序</translation>
        </message>
        <message>
            <source>Permission settings</source>
            <translation>权限设置</translation>
        </message>
        <message>
            <source>Restart app</source>
            <translation>重启 App</translation>
        </message>
        <message>
            <source>Permissions fix</source>
            <translation>权限修复</translation>
        </message>
        <message>
            <source>Drag panel</source>
            <translation>拖动面板</translation>
        </message>
        <message>
            <source>Hold down the title bar and drag the panel</source>
            <translation>按住标题栏拖动面板</translation>
        </message>
        <message>
            <source>Delineate words</source>
            <translation>划词</translation>
        </message>
        <message>
            <source>Open the selection toolbar</source>
            <translation>打开划词工具栏</translation>
        </message>
        <message>
            <source>Translate the content of the current input box</source>
            <translation>翻译当前输入框的内容</translation>
        </message>
        <message>
            <source>Screenshot</source>
            <translation>截图</translation>
        </message>
        <message>
            <source>Frame the screen area and annotate/translate it</source>
            <translation>框选屏幕区域并标注/翻译</translation>
        </message>
        <message>
            <source>Open clipboard history</source>
            <translation>打开剪贴板历史</translation>
        </message>
        <message>
            <source>Open full workbench</source>
            <translation>打开完整工作台</translation>
        </message>
        <message>
            <source>Collapse into minimalist capsule</source>
            <translation>收起为极简胶囊</translation>
        </message>
        <message>
            <source>Collapse as alien pet</source>
            <translation>收起为外星宠物</translation>
        </message>
        <message>
            <source>Velto is working</source>
            <translation>Velto 正在工作</translation>
        </message>
        <message>
            <source>Veltora Pro</source>
            <translation>Veltora Pro</translation>
        </message>
        <message>
            <source>Read control bar</source>
            <translation>阅读控制条</translation>
        </message>
        <message>
            <source>Translation:</source>
            <translation>翻译：</translation>
        </message>
        <message>
            <source>Translating %1$@ · %2$@-%3$@ / %4$@ segments</source>
            <translation>正在翻译 %1$@ · 第 %2$@-%3$@ / %4$@ 段</translation>
        </message>
        <message>
            <source>Translate files</source>
            <translation>翻译文件</translation>
        </message>
        <message>
            <source>Reading %1$@…</source>
            <translation>正在读取 %1$@…</translation>
        </message>
        <message>
            <source>Document translation completed · %1$@</source>
            <translation>文档翻译完成 · %1$@</translation>
        </message>
        <message>
            <source>Translation generated: %1$@
Save location: %2$@</source>
            <translation>已生成译文：%1$@
保存位置：%2$@</translation>
        </message>
        <message>
            <source>PDF translation completed · %1$@</source>
            <translation>PDF 翻译完成 · %1$@</translation>
        </message>
        <message>
            <source>Exported bilingual PDF: %1$@
Save location: %2$@</source>
            <translation>已导出双语 PDF：%1$@
保存位置：%2$@</translation>
        </message>
        <message>
            <source>Recognizing picture text: %1$@…</source>
            <translation>正在识别图片文字：%1$@…</translation>
        </message>
        <message>
            <source>Unable to read image: %1$@</source>
            <translation>无法读取图片：%1$@</translation>
        </message>
        <message>
            <source>No text recognized in image %1$@.</source>
            <translation>图片 %1$@ 中未识别到文字。</translation>
        </message>
        <message>
            <source>The image text has been recognized and the translation card is popping up.</source>
            <translation>已识别图片文字，正在弹出翻译卡片。</translation>
        </message>
        <message>
            <source>Drag image · %1$@</source>
            <translation>拖入图片 · %1$@</translation>
        </message>
        <message>
            <source>The ".%1$@" format is not currently supported. It supports dragging in DOCX, XLSX, PPTX, PDF, TXT/MD/RTF or common image files for translation.</source>
            <translation>暂不支持“.%1$@”格式。支持拖入 DOCX、XLSX、PPTX、PDF、TXT/MD/RTF 或常见图片文件进行翻译。</translation>
        </message>
        <message>
            <source>Bilingual translation has been generated: %1$@

%2$@</source>
            <translation>已生成双语译文：%1$@

%2$@</translation>
        </message>
    </context>
</TS>
