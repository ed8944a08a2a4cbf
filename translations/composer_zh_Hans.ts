<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Turn off input translation</source>
            <translation>关闭输入翻译</translation>
        </message>
        <message>
            <source>Rewriting…</source>
            <translation>正在改写…</translation>
        </message>
        <message>
            <source>Back-translating to verify meaning...</source>
            <translation>正在回译以核对含义...</translation>
        </message>
        <message>
            <source>Insert</source>
            <translation>插入</translation>
        </message>
        <message>
            <source>Retranslation</source>
            <translation>重新翻译</translation>
        </message>
        <message>
            <source>↩ Insert · 1-5 switch tone · Esc to close</source>
            <translation>↩ 插入 · 1-5 切换语气 · Esc 关闭</translation>
        </message>
        <message>
            <source>%1$@ %2$@</source>
            <translation>%1$@ %2$@</translation>
        </message>
        <message>
            <source>Unpin</source>
            <translation>取消固定</translation>
        </message>
        <message>
            <source>Fixed input card</source>
            <translation>固定输入卡片</translation>
        </message>
        <message>
            <source>Failed</source>
            <translation>失败</translation>
        </message>
        <message>
            <source>Back translation verification</source>
            <translation>回译校验</translation>
        </message>
        <message>
            <source>Back translation verification · %1$@</source>
            <translation>回译校验 · %1$@</translation>
        </message>
        <message>
            <source>Back translation is unavailable.</source>
            <translation>回译不可用。</translation>
        </message>
        <message>
            <source>Read the current input box...</source>
            <translation>正在读取当前输入框...</translation>
        </message>
        <message>
            <source>Please click into the input box in the original application and write the content, then click to enter the translation.</source>
            <translation>请先点击原应用中的输入框并写好内容，再点击输入翻译。</translation>
        </message>
        <message>
            <source>Translating input box content...</source>
            <translation>正在翻译输入框内容...</translation>
        </message>
        <message>
            <source>Replaced in place · Press Ctrl+Z to undo</source>
            <translation>已原地替换 · 按 Ctrl+Z 撤销</translation>
        </message>
        <message>
            <source>The content is already %1$@</source>
            <translation>内容已经是%1$@</translation>
        </message>
    </context>
</TS>
