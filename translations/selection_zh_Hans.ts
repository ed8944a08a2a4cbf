<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>, answered using %1$@</source>
            <translation>，请使用%1$@回答</translation>
        </message>
        <message>
            <source>After inserting into the selection</source>
            <translation>插入到选区之后</translation>
        </message>
        <message>
            <source>After inserting into the selection, press Ctrl+Z in the original application to undo</source>
            <translation>已插入到选区之后，可在原应用中按 Ctrl+Z 撤销</translation>
        </message>
        <message>
            <source>Can be translated, interpreted, and copied; chat messages do not provide direct replacement.</source>
            <translation>可翻译、解释和复制；聊天消息不支持直接替换。</translation>
        </message>
        <message>
            <source>Explain</source>
            <translation>解释</translation>
        </message>
        <message>
            <source>Explain the meaning and key terms of this passage</source>
            <translation>解释这段文字的含义和关键术语</translation>
        </message>
        <message>
            <source>Original selection</source>
            <translation>原选区</translation>
        </message>
        <message>
            <source>Original text</source>
            <translation>原文</translation>
        </message>
        <message>
            <source>Page summary</source>
            <translation>页面摘要</translation>
        </message>
        <message>
            <source>Polish</source>
            <translation>润色</translation>
        </message>
        <message>
            <source>Polish results</source>
            <translation>润色结果</translation>
        </message>
        <message>
            <source>Polishing, maintaining the original language, facts and intentions, only outputting the polished text without adding explanations</source>
            <translation>润色，保持原语言、事实和意图，只输出润色后的文本，不要添加解释</translation>
        </message>
        <message>
            <source>Replace</source>
            <translation>替换</translation>
        </message>
        <message>
            <source>Replace preview</source>
            <translation>替换预览</translation>
        </message>
        <message>
            <source>Replaced selection · Press Ctrl+Z in the original app to undo</source>
            <translation>已替换选区 · 在原应用中按 Ctrl+Z 撤销</translation>
        </message>
        <message>
            <source>Summary of excerpts</source>
            <translation>摘录摘要</translation>
        </message>
        <message>
            <source>The WeChat window or selection has changed, please reselect the text.</source>
            <translation>微信窗口或选区已变化，请重新选择文本。</translation>
        </message>
        <message>
            <source>The original selection cannot be verified, please copy the translation and use it in the input box.</source>
            <translation>无法校验原选区，请复制译文后在输入框中使用。</translation>
        </message>
        <message>
            <source>The selected text in WeChat was not read, please re-select and click Translate.</source>
            <translation>未读取到微信中选中的文本，请重新选择后点击翻译。</translation>
        </message>
        <message>
            <source>The selected text is too long, please reduce it to less than 12,000 words.</source>
            <translation>选中的文本过长，请缩减到 12,000 字以内。</translation>
        </message>
        <message>
            <source>The text being copied is not text. Please select the text in the message and try again.</source>
            <translation>复制的内容不是文本，请选择消息中的文字后重试。</translation>
        </message>
        <message>
            <source>The write was sent, but verification was not completed. Please check in the original input box and press Ctrl+Z to cancel.</source>
            <translation>写入已发送，但未完成校验。请在原输入框中检查，并按 Ctrl+Z 撤销。</translation>
        </message>
        <message>
            <source>This selection is long, please reduce it to less than 12,000 words before performing AI operations.</source>
            <translation>选区过长，请缩减到 12,000 字以内后再进行 AI 操作。</translation>
        </message>
        <message>
            <source>WeChat</source>
            <translation>微信</translation>
        </message>
        <message>
            <source>WeChat does not provide available copy selection, please re-select the text.</source>
            <translation>微信未提供可用的复制选区，请重新选择文本。</translation>
        </message>
        <message>
            <source>WeChat · Select text</source>
            <translation>微信 · 选中文本</translation>
        </message>
        <message>
            <source>original constituency</source>
            <translation>原选区</translation>
        </message>
        <message>
            <source>The copied content is marked as a password and was not read.</source>
            <translation>复制的内容被标记为密码，未读取。</translation>
        </message>
    </context>
</TS>
