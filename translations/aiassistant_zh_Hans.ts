<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Rewrite</source>
            <translation>改写</translation>
        </message>
        <message>
            <source>Expand</source>
            <translation>扩写</translation>
        </message>
        <message>
            <source>Reply</source>
            <translation>回复</translation>
        </message>
        <message>
            <source>Terminology</source>
            <translation>术语</translation>
        </message>
        <message>
            <source>Please explain the meaning, tone and key context of this passage.</source>
            <translation>请解释这段内容的含义、语气和关键背景。</translation>
        </message>
        <message>
            <source>Please summarize this paragraph and distill the main conclusions and action items.</source>
            <translation>请总结这段内容，提炼主要结论和行动项。</translation>
        </message>
        <message>
            <source>Please polish this paragraph to maintain facts and original intent, and describe key changes.</source>
            <translation>请润色这段内容，保持事实和原意，并说明主要修改。</translation>
        </message>
        <message>
            <source>Please rewrite this paragraph to make it clearer and more natural.</source>
            <translation>请改写这段内容，使其更清晰、更自然。</translation>
        </message>
        <message>
            <source>Please expand this paragraph to include necessary details but do not make up the facts.</source>
            <translation>请扩写这段内容，补充必要细节，但不要编造事实。</translation>
        </message>
        <message>
            <source>Please formulate an appropriate response based on this paragraph.</source>
            <translation>请根据这段内容拟写一个合适的回复。</translation>
        </message>
        <message>
            <source>Please extract and explain the key terms in this paragraph, and provide a unified translation if necessary.</source>
            <translation>请提取并解释这段内容中的关键术语，必要时给出统一译法。</translation>
        </message>
        <message>
            <source>Please analyze these pictures and answer them in context.</source>
            <translation>请分析这些图片，并结合上下文回答。</translation>
        </message>
        <message>
            <source>Start by entering context, or add an image.</source>
            <translation>请先输入上下文，或添加一张图片。</translation>
        </message>
        <message>
            <source>Add pictures to conversations</source>
            <translation>添加图片到对话</translation>
        </message>
        <message>
            <source>Put text and pictures into the same continuous conversation to explain, summarize, polish and reply.</source>
            <translation>把文字和图片放进同一个连续对话里，用来解释、总结、润色和回复。</translation>
        </message>
        <message>
            <source>Contextual content (optional)</source>
            <translation>上下文内容（可选）</translation>
        </message>
        <message>
            <source>Load last crawl</source>
            <translation>载入上次抓取</translation>
        </message>
        <message>
            <source>Paste text</source>
            <translation>粘贴文字</translation>
        </message>
        <message>
            <source>Type or paste what you need to understand; you can also add images directly to the conversation below.</source>
            <translation>输入或粘贴需要理解的内容；也可以直接在下方对话中添加图片。</translation>
        </message>
        <message>
            <source>Not set, you can chat directly with pictures or questions</source>
            <translation>未设置，可直接用图片或问题对话</translation>
        </message>
        <message>
            <source>Collapse</source>
            <translation>收起</translation>
        </message>
        <message>
            <source>Edit context</source>
            <translation>编辑上下文</translation>
        </message>
        <message>
            <source>You can directly upload pictures to ask questions</source>
            <translation>可直接上传图片提问</translation>
        </message>
        <message>
            <source>Context: %1$@ word</source>
            <translation>上下文：%1$@ 字</translation>
        </message>
        <message>
            <source>Choose an action above, or ask directly below.</source>
            <translation>选择上方的动作，或直接在下方提问。</translation>
        </message>
        <message>
            <source>Supports continuous questioning, picture selection, picture pasting and frame selection screenshots.</source>
            <translation>支持连续追问、选择图片、粘贴图片和框选截图。</translation>
        </message>
        <message>
            <source>Continue asking, or add a picture and ask...</source>
            <translation>继续提问，或添加图片后提问…</translation>
        </message>
        <message>
            <source>Continuous dialogue</source>
            <translation>连续对话</translation>
        </message>
        <message>
            <source>Clear conversation</source>
            <translation>清空对话</translation>
        </message>
        <message>
            <source>%1$@ messages</source>
            <translation>%1$@ 条消息</translation>
        </message>
        <message>
            <source>Upload pictures</source>
            <translation>上传图片</translation>
        </message>
        <message>
            <source>Paste picture</source>
            <translation>粘贴图片</translation>
        </message>
        <message>
            <source>Current model fails visual ability test</source>
            <translation>当前模型未通过视觉能力测试</translation>
        </message>
        <message>
            <source>Paste the clipboard image, or press Ctrl+V in the input box</source>
            <translation>粘贴剪贴板图片，或在输入框中按 Ctrl+V</translation>
        </message>
        <message>
            <source>The current model has failed the visual understanding test, and pictures, pasted pictures, and screenshots are temporarily unavailable.</source>
            <translation>当前模型未通过视觉理解测试，暂时无法使用图片、粘贴图片和截图。</translation>
        </message>
        <message>
            <source>The clipboard text is longer than %1$@ characters; only its beginning was pasted.</source>
            <translation>剪贴板中的文字超过 %1$@ 个字符，只粘贴了开头部分。</translation>
        </message>
    </context>
</TS>
