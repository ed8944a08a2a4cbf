<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>The translation is empty and has not been written.</source>
            <translation>译文为空，未写入。</translation>
        </message>
        <message>
            <source>The original text selection has been lost, please re-select the text and then replace it.</source>
            <translation>原文选区已丢失，请重新选择文本后再替换。</translation>
        </message>
        <message>
            <source>The selection range is inconsistent with the original text and has not been written. Please reselect the text.</source>
            <translation>选区范围与原文不一致，未写入。请重新选择文本。</translation>
        </message>
        <message>
            <source>Keep original and insert</source>
            <translation>保留原文并插入</translation>
        </message>
        <message>
            <source>This write has been sent, please check the original input box first and do not write again.</source>
            <translation>本次写入已发送，请先检查原输入框，不要重复写入。</translation>
        </message>
        <message>
            <source>The original application has been closed and has not been written.</source>
            <translation>原应用已关闭，未写入。</translation>
        </message>
        <message>
            <source>Unable to verify the complete content of this input box, please copy the translation.</source>
            <translation>无法核实此输入框的完整内容，请复制译文。</translation>
        </message>
        <message>
            <source>This input contains an embedded image or attachment. Copy the translation to keep it.</source>
            <translation>此输入框包含嵌入的图片或附件。请复制译文，以免丢失它们。</translation>
        </message>
        <message>
            <source>The original input box is no longer active. Copy the translation or return to the original input and translate again.</source>
            <translation>原输入框已不再处于活动状态。请复制译文，或回到原输入框重新翻译。</translation>
        </message>
        <message>
            <source>The input content has changed, please select again or translate it before writing it back.</source>
            <translation>输入内容已变化，请重新选择或翻译后再写回。</translation>
        </message>
        <message>
            <source>The original text selection has been changed, please re-select it and replace it.</source>
            <translation>原文选区已改变，请重新选择后再替换。</translation>
        </message>
        <message>
            <source>The focus of the original input box cannot be restored and nothing is written.</source>
            <translation>无法恢复原输入框的焦点，未写入任何内容。</translation>
        </message>
        <message>
            <source>Unable to restore original text selection, writing has been stopped to avoid turning replacement into append. Please reselect the text.</source>
            <translation>无法恢复原文选区，已停止写入，以免替换变成追加。请重新选择文本。</translation>
        </message>
        <message>
            <source>Unable to prepare translation, not written.</source>
            <translation>无法准备译文，未写入。</translation>
        </message>
        <message>
            <source>The paste operation of the original application was not found and was not written. Please copy the translation and paste it manually.</source>
            <translation>未找到原应用的粘贴操作，未写入。请复制译文后手动粘贴。</translation>
        </message>
        <message>
            <source>The original application has not confirmed the paste operation. Please check the original input box and do not write repeatedly.</source>
            <translation>原应用未确认粘贴操作。请检查原输入框，不要重复写入。</translation>
        </message>
        <message>
            <source>The focus has changed after writing and the results cannot be verified.</source>
            <translation>写入后焦点已改变，无法核实结果。</translation>
        </message>
        <message>
            <source>The written content is inconsistent with expectations and the success is not confirmed. Please check the original input box and press Ctrl+Z to undo.</source>
            <translation>写入的内容与预期不一致，未确认成功。请检查原输入框，并按 Ctrl+Z 撤销。</translation>
        </message>
    </context>
</TS>
