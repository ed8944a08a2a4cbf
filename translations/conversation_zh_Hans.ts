<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>Veltora</name>
        <message>
            <source>Explanation failed: %1$@</source>
            <translation>解释失败：%1$@</translation>
        </message>
        <message>
            <source>Please continue to explain with pictures.</source>
            <translation>请结合图片继续解释。</translation>
        </message>
        <message>
            <source>The current model fails the visual comprehension test. Please change the model in settings, or retest capabilities.</source>
            <translation>当前模型未通过视觉理解测试。请在设置中更换模型，或重新测试能力。</translation>
        </message>
        <message>
            <source>Add up to 4 images at a time.</source>
            <translation>一次最多添加 4 张图片。</translation>
        </message>
        <message>
            <source>There are no images in the clipboard to paste. Copy the image or take a screenshot and try again.</source>
            <translation>剪贴板中没有可粘贴的图片。请复制图片或截图后重试。</translation>
        </message>
        <message>
            <source>Add pictures to explanation</source>
            <translation>为解释添加图片</translation>
        </message>
        <message>
            <source>Add</source>
            <translation>添加</translation>
        </message>
        <message>
            <source>Images</source>
            <translation>图片</translation>
        </message>
        <message>
            <source>Unable to read '%1$@': %2$@</source>
            <translation>无法读取“%1$@”：%2$@</translation>
        </message>
        <message>
            <source>Failed to paste image: %1$@</source>
            <translation>粘贴图片失败：%1$@</translation>
        </message>
        <message>
            <source>Pasted picture.jpg</source>
            <translation>粘贴的图片.jpg</translation>
        </message>
        <message>
            <source>Clipboard image cannot be read.</source>
            <translation>无法读取剪贴板中的图片。</translation>
        </message>
        <message>
            <source>Continue the conversation</source>
            <translation>继续对话</translation>
        </message>
        <message>
            <source>You can continue to ask questions about this summary, or add screenshots or pictures to add context.</source>
            <translation>你可以继续就这份摘要提问，或添加截图、图片补充上下文。</translation>
        </message>
        <message>
            <source>You can continue to ask questions about this result, or add screenshots or pictures to add context.</source>
            <translation>你可以继续就这个结果提问，或添加截图、图片补充上下文。</translation>
        </message>
        <message>
            <source>Answering in context...</source>
            <translation>正在结合上下文回答...</translation>
        </message>
        <message>
            <source>The current model failed the visual understanding test</source>
            <translation>当前模型未通过视觉理解测试</translation>
        </message>
        <message>
            <source>Pictures</source>
            <translation>图片</translation>
        </message>
        <message>
            <source>Copy explanation</source>
            <translation>复制解释</translation>
        </message>
        <message>
            <source>Answering</source>
            <translation>回答中</translation>
        </message>
        <message>
            <source>Send</source>
            <translation>发送</translation>
        </message>
        <message>
            <source>Send a question</source>
            <translation>发送问题</translation>
        </message>
        <message>
            <source>Select pictures from this machine, up to 4 pictures</source>
            <translation>从本机选择图片，最多 4 张</translation>
        </message>
        <message>
            <source>Select the screen area and join this question</source>
            <translation>框选屏幕区域并加入本次提问</translation>
        </message>
        <message>
            <source>Paste the image in the clipboard (you can also press Ctrl+V in the input box)</source>
            <translation>粘贴剪贴板中的图片（也可以在输入框中按 Ctrl+V）</translation>
        </message>
        <message>
            <source>Continue to ask this summary...</source>
            <translation>继续追问这份摘要...</translation>
        </message>
        <message>
            <source>Continue to ask about the results of this time...</source>
            <translation>继续追问本次结果...</translation>
        </message>
        <message>
            <source>The current model has failed the visual understanding test, and images and screenshots are temporarily unavailable.</source>
            <translation>当前模型未通过视觉理解测试，图片和截图暂不可用。</translation>
        </message>
    </context>
</TS>
